// Tests of AtomicFile: whole-file replacement, the temporary file, failures that keep the old file,
// and bounded reads.
#include "engine/runtime/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Exercises AtomicFile against a real file system, with each test working in a temporary folder of
// its own that is deleted when the test ends. Helpers that use plain streams set up and inspect
// files, so the results do not depend on the code being tested. The write tests put something at
// the target or at the temporary name first, then check the result, what is left at the target
// and, where it matters, that no temporary stays behind.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer and
        // not a literal.
        std::string pattern = (fs::temp_directory_path() / "drapa-atomic-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path, ec);
    }
};

// A file that cannot be opened also gives an empty string, so an empty result does not prove that
// the file exists.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is flushed and closed on return, so the bytes can be read back straight away.
void Spill(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class AtomicFileDurability : public ::testing::TestWithParam<WriteDurability> {};

TEST_P(AtomicFileDurability, CreatesThenReplacesWholeContentAndLeavesNoTemporary) {
    TempFolder dir;
    const fs::path file = dir.path / "save.json";
    const std::string longer(100000, 'a');
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after x.
    const std::string bytesWithZero("x\0y", 3);

    ASSERT_TRUE(AtomicFile::Write(file, longer, GetParam()).ok());
    EXPECT_EQ(Slurp(file), longer);
    // Shorter content must not keep the tail of the old one.
    ASSERT_TRUE(AtomicFile::Write(file, bytesWithZero, GetParam()).ok());
    EXPECT_EQ(Slurp(file), bytesWithZero);
    ASSERT_TRUE(AtomicFile::Write(file, "", GetParam()).ok());
    // file_size throws for a missing file, so this tells an empty file from an absent one, which
    // Slurp cannot.
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
}

INSTANTIATE_TEST_SUITE_P(BothDurabilities, AtomicFileDurability,
                         ::testing::Values(WriteDurability::PowerLoss, WriteDurability::ProcessKill));

// The leftover is longer than the new content, so reusing it without truncating would leave a tail
// of z in the saved file.
TEST(AtomicFile, LeftoverTemporaryFromAKilledWriteIsOverwritten) {
    TempFolder dir;
    const fs::path file = dir.path / "save.json";
    Spill(AtomicFile::TemporaryPath(file), std::string(5000, 'z'));
    ASSERT_TRUE(AtomicFile::Write(file, "new").ok());
    EXPECT_EQ(Slurp(file), "new");
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
}

TEST(AtomicFile, MissingFolderIsAnErrorNamingTheFile) {
    TempFolder dir;
    const fs::path file = dir.path / "absent" / "save.json";
    const FileWriteResult result = AtomicFile::Write(file, "data");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find((dir.path / "absent").string()), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(file));
}

// Nothing may touch the target until the temporary has been written in full; this failure comes
// before the rename.
TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    TempFolder dir;
    const fs::path file = dir.path / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old").ok());
    // A folder sitting at the temporary name makes the write fail before anything is replaced.
    fs::create_directory(AtomicFile::TemporaryPath(file));
    EXPECT_FALSE(AtomicFile::Write(file, "new").ok());
    EXPECT_EQ(Slurp(file), "old");
}

// An ordinary leftover file is overwritten, but a symbolic link at the same name makes the write
// fail. Opening through the link would put the payload into the file it points to.
TEST(AtomicFile, DoesNotFollowALinkPlantedAtTheTemporaryName) {
    TempFolder dir;
    const fs::path file = dir.path / "save.json";
    const fs::path victim = dir.path / "victim";
    Spill(victim, "untouched");
    fs::create_symlink(victim, AtomicFile::TemporaryPath(file));
    EXPECT_FALSE(AtomicFile::Write(file, "payload").ok());
    EXPECT_EQ(Slurp(victim), "untouched");
}

// Here the temporary is written successfully and only the last step fails, since a regular file
// cannot be renamed over a folder. The write then has to remove its own temporary as well as
// report the error.
TEST(AtomicFile, RenameOntoAFolderFailsAndReportsIt) {
    TempFolder dir;
    const fs::path file = dir.path / "save.json";
    fs::create_directory(file);
    fs::create_directory(file / "inside");
    const FileWriteResult result = AtomicFile::Write(file, "data");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find("rename"), std::string::npos) << result.error;
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
}

TEST(AtomicFile, ReadGivesTheBytesOrSaysWhy) {
    TempFolder dir;
    const fs::path file = dir.path / "data.bin";
    const std::string content = std::string("\0\1\2", 3) + std::string(40000, 'q');
    Spill(file, content);

    const AtomicFile::ReadResult whole = AtomicFile::Read(file);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(whole.bytes, content);

    // The limit is inclusive: the content is 40003 bytes, so a limit of 40003 passes and 40002 is
    // refused with no partial bytes.
    const AtomicFile::ReadResult exact = AtomicFile::Read(file, content.size());
    EXPECT_TRUE(exact.ok()) << exact.error;

    const AtomicFile::ReadResult tooLarge = AtomicFile::Read(file, content.size() - 1);
    EXPECT_FALSE(tooLarge.ok());
    EXPECT_FALSE(tooLarge.missing);
    EXPECT_TRUE(tooLarge.bytes.empty());
    EXPECT_NE(tooLarge.error.find(file.string()), std::string::npos);

    // A missing file sets its own flag and leaves the error text empty, so callers can tell a
    // first run from a real failure.
    const AtomicFile::ReadResult missing = AtomicFile::Read(dir.path / "nothing");
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(missing.error.empty());

    const AtomicFile::ReadResult folder = AtomicFile::Read(dir.path);
    EXPECT_FALSE(folder.ok());
    EXPECT_FALSE(folder.missing);
    EXPECT_FALSE(folder.error.empty());
}

}  // namespace
}  // namespace engine
