// Kills a child process that writes to the preference store in a loop, at many random moments, and
// checks that each time the store loads whole, holding every write the child had seen return, with
// no file left but the store itself once the loaded store has closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/AtomicFile.h"
#include "engine/runtime/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "drapa-kill-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The n-th write of a round: every kind of change, values and sizes that vary so the file grows
// and shrinks (a torn file would show as a wrong length as well as wrong bytes).
struct Write {
    enum Kind { Int, Float, Text, Delete, DeleteAll } kind;
    std::string key;
    int number = 0;
    std::string text;
};

Write MakeWrite(int round, int n) {
    const int mix = n + round * 7;
    if (mix % 101 == 100) return {Write::DeleteAll, "", 0, ""};
    switch (mix % 5) {
        case 0:
        case 1:
            return {Write::Int, "Int " + std::to_string(mix % 7), n * 3 + round, ""};
        case 2:
            return {Write::Float, "Float " + std::to_string(mix % 3), n, ""};
        case 3:
            return {Write::Text, "Text " + std::to_string(mix % 4), 0,
                    std::string(static_cast<std::size_t>((mix * 37) % 300), static_cast<char>('a' + n % 26))};
        default:
            return {Write::Delete, "Int " + std::to_string((mix / 5) % 7), 0, ""};
    }
}

void Apply(PreferenceStore& store, const Write& w) {
    switch (w.kind) {
        case Write::Int:
            store.SetInt(w.key, w.number);
            break;
        case Write::Float:
            store.SetFloat(w.key, static_cast<float>(w.number) * 0.25f);
            break;
        case Write::Text:
            store.SetString(w.key, w.text);
            break;
        case Write::Delete:
            store.DeleteKey(w.key);
            break;
        case Write::DeleteAll:
            store.DeleteAll();
            break;
    }
}

void Apply(PreferenceEntries& model, const Write& w) {
    switch (w.kind) {
        case Write::Int:
            model.insert_or_assign(w.key, w.number);
            break;
        case Write::Float:
            model.insert_or_assign(w.key, static_cast<float>(w.number) * 0.25f);
            break;
        case Write::Text:
            model.insert_or_assign(w.key, w.text);
            break;
        case Write::Delete:
            model.erase(w.key);
            break;
        case Write::DeleteAll:
            model.clear();
            break;
    }
}

// Child side: write, then acknowledge. Only async-signal-free plain calls after fork; never returns.
[[noreturn]] void RunWriter(const fs::path& file, int round, int ackFd) {
    Log::SetEchoToStderr(false);
    PreferenceStore store(file);
    for (std::int32_t n = 0; n < 1000000; ++n) {
        Apply(store, MakeWrite(round, n));
        if (::write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    }
    ::_exit(0);
}

// Rounds of: start a writer, kill it after up to `maxKillAfter` acknowledged writes, load the store.
void KillWritersAndCheck(int rounds, int maxKillAfter) {
    TempFolder dir;
    const fs::path file = dir.path / "preferences.bin";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    int errorsLogged = 0;
    Log::ForgetRepeats();
    const int listener = Log::AddListener([&](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) ++errorsLogged;
    });
    // Removed on every way out: a failed assertion returns early and the listener holds a local.
    struct Unlisten {
        int id;
        ~Unlisten() { Log::RemoveListener(id); }
    } unlisten{listener};

    PreferenceEntries before;  // What the store held when the round's child started.
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(file, round, fds[1]);
        }
        ::close(fds[1]);

        // Kill after a random number of acknowledged writes, plus a random spin so the kill lands
        // anywhere inside the next write, including before the store has opened.
        const int killAfter = std::uniform_int_distribution<int>(0, maxKillAfter)(rng);
        const int spin = std::uniform_int_distribution<int>(0, 50000)(rng);
        int acknowledged = 0;
        bool killed = false;
        for (;;) {
            if (!killed && acknowledged >= killAfter) {
                volatile int sink = 0;
                for (int i = 0; i < spin; ++i)
                    sink = i;
                (void)sink;
                ::kill(child, SIGKILL);
                killed = true;
            }
            // A child stuck (say, on a lock another thread held at fork) must fail the test, not hang it.
            pollfd ready{fds[0], POLLIN, 0};
            const int polled = ::poll(&ready, 1, 20000);
            if (polled < 0 && errno == EINTR) continue;
            if (polled == 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                FAIL() << "round " << round << ": the writer stopped acknowledging";
            }
            std::int32_t n = 0;
            const ssize_t got = ::read(fds[0], &n, sizeof n);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // The child is gone and its pipe drained.
            ASSERT_EQ(got, static_cast<ssize_t>(sizeof n));
            ASSERT_EQ(n, acknowledged);
            ++acknowledged;
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        // The child may have finished one more write than it managed to acknowledge.
        PreferenceEntries acked = before;
        for (int n = 0; n < acknowledged; ++n)
            Apply(acked, MakeWrite(round, n));
        PreferenceEntries oneMore = acked;
        Apply(oneMore, MakeWrite(round, acknowledged));

        const PreferenceStore loaded(file);
        ASSERT_TRUE(loaded.Entries() == acked || loaded.Entries() == oneMore)
            << "round " << round << ": " << acknowledged << " writes acknowledged, store holds "
            << loaded.Entries().size() << " keys";
        ASSERT_EQ(errorsLogged, 0) << "round " << round;
        before = loaded.Entries();
    }

    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "preferences.bin") << "unexpected " << entry.path();
}

TEST(PreferenceStoreDurability, AKilledWriterLosesNothingItWasToldWasWritten) {
    KillWritersAndCheck(60, 400);
}

// Long enough runs that kills also land around the journal's compaction into a new snapshot.
TEST(PreferenceStoreDurability, KillsAcrossJournalCompactionsLoseNothing) {
    KillWritersAndCheck(20, 3 * static_cast<int>(PreferenceStore::kJournalCompactRecords));
}

}  // namespace
}  // namespace engine
