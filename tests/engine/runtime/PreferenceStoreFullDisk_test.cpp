// Tests of the preference store on a volume that runs full: a real tmpfs of a few pages, mounted in
// a child process's own user and mount namespaces (no root needed). Where the kernel forbids such
// namespaces the tests are skipped, saying why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/PreferenceJournal.h"
#include "engine/runtime/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;

bool WriteText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Runs `body` in a child that sees a fresh tmpfs of `bytes` at `mountPoint`; the child's gtest
// failures are printed by the child and fail the test here through its exit status.
void OnATinyVolume(std::size_t bytes, const std::function<void(const fs::path&)>& body) {
    std::string pattern = (fs::temp_directory_path() / "drapa-volume-XXXXXX").string();
    const fs::path mountPoint = ::mkdtemp(pattern.data());
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(kSkipped);
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            ::_exit(kSkipped);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) ::_exit(kSkipped);
        Log::SetEchoToStderr(false);
        body(mountPoint);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::error_code ec;
    fs::remove_all(mountPoint, ec);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kSkipped) GTEST_SKIP() << "no unprivileged user namespace with tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

// Fills what is left of the volume; returns the filler's path.
fs::path FillUp(const fs::path& volume) {
    const fs::path filler = volume / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Down to the last byte: a page may have a partial block's room left.
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
    return filler;
}

PreferenceEntries ReadBack(const fs::path& file) {
    return PreferenceStore(file).Entries();
}

struct ErrorCount {
    int errors = 0;
    int id;
    ErrorCount() {
        Log::ForgetRepeats();
        id = Log::AddListener([this](LogLevel level, std::string_view) {
            if (level == LogLevel::Error) ++errors;
        });
    }
    ~ErrorCount() { Log::RemoveListener(id); }
};

// The case that lost a player's progress: a journal of score changes filled a volume with 16 KB
// free, after which neither it nor a snapshot could be written, and "Level" was never stored.
TEST(PreferenceStoreFullDisk, SixteenKilobytesFreeHoldEveryLevelAndScore) {
    OnATinyVolume(16 << 10, [](const fs::path& volume) {
        const fs::path file = volume / "preferences.bin";
        ErrorCount log;
        {
            PreferenceStore store(file);
            for (int level = 1; level <= 10; ++level) {
                for (int score = 0; score < 1500; ++score)
                    store.SetInt("BestScore", level * 10000 + score);
                store.SetInt("Level", level + 1);
                EXPECT_EQ(ReadBack(file).at("Level"), PreferenceValue{level + 1}) << "after level " << level;
            }
            EXPECT_TRUE(store.Save());
        }
        EXPECT_EQ(log.errors, 0);
        EXPECT_EQ(ReadBack(file), (PreferenceEntries{{"BestScore", 101499}, {"Level", 11}}));
    });
}

// A volume filled by something else: writes fail, the last good file stays readable, the game's
// values stay in memory, and everything is written once space returns.
TEST(PreferenceStoreFullDisk, AFullVolumeKeepsTheLastGoodFileAndCatchesUpWhenSpaceReturns) {
    OnATinyVolume(64 << 10, [](const fs::path& volume) {
        const fs::path file = volume / "preferences.bin";
        PreferenceStore store(file);
        store.SetInt("Level", 3);
        store.SetString("Skin 1", "owned");
        ASSERT_TRUE(store.Save());
        const PreferenceEntries saved = store.Entries();

        const fs::path filler = FillUp(volume);
        ErrorCount log;
        for (int score = 0; score < 500; ++score)
            store.SetInt("BestScore", score);
        store.SetInt("Level", 4);
        EXPECT_EQ(store.GetInt("Level"), 4);
        EXPECT_FALSE(store.Save());
        EXPECT_GT(log.errors, 0);
        // The next start would find the last good state, nothing damaged.
        {
            ErrorCount reading;
            const PreferenceEntries onDisk = ReadBack(file);
            EXPECT_EQ(reading.errors, 0);
            EXPECT_EQ(onDisk.at("Skin 1"), saved.at("Skin 1"));
            EXPECT_GE(std::get<int>(onDisk.at("Level")), 3);
        }

        fs::remove(filler);
        store.SetInt("Level", 5);
        EXPECT_EQ(ReadBack(file), (PreferenceEntries{{"BestScore", 499}, {"Level", 5}, {"Skin 1", "owned"}}));
    });
}

}  // namespace
}  // namespace engine
