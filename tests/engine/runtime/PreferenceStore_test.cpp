// Tests of PreferenceStore: typed values and defaults, persistence of every write without Save(),
// recovery from a damaged or unreadable file, and writes the storage refuses; the journal beside
// the snapshot: replay after a kill, a torn last record, damaged records skipped, compaction; a
// volume that runs full.
#include "engine/runtime/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/AtomicFile.h"
#include "engine/runtime/PreferenceJournal.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The tests drive a PreferenceStore against real files and judge it from three sides: what the
// live store answers, what bytes lie on disk and what was logged. Spill plants prepared bytes
// before a store opens, Slurp and OnDisk read files back without involving a store, and LogCapture
// records the lines logged while it lives. Closing a store folds its journal into the snapshot, so
// a check of the journal has to run while the store is open or after its process was killed. Loops
// that look for a copy numbered 1 take a fresh TempFolder per round, as the numbers count up
// within a folder.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "drapa-prefs-XXXXXX").string();
        // mkdtemp replaces the six X's inside the buffer it is given, which is why the pattern is
        // a modifiable string and not a literal.
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload keeps a failed cleanup from throwing; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Collects what Log emits between construction and destruction and keeps it off stderr meanwhile.
// Create it just before the action under test: lines logged earlier are not in it, and the tests
// count lines exactly.
struct LogCapture {
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    int id;
    LogCapture() {
        // Log collapses repeated lines, so a text already logged by an earlier test could
        // otherwise be missing here and upset the counts.
        Log::ForgetRepeats();
        Log::SetEchoToStderr(false);
        // The listener holds a pointer to this object, so a LogCapture must stay where it was
        // built; a copy or a move would leave the callback filling the old one.
        id = Log::AddListener([this](LogLevel level, std::string_view text) {
            // The text arrives as a view, so it is copied to stay readable after the call returns.
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        // Unregistered before the members go away; a later log line would otherwise be pushed into
        // a destroyed vector.
        Log::RemoveListener(id);
        Log::SetEchoToStderr(true);
    }
    std::string All() const {
        std::string all;
        for (const auto& line : lines)
            all += line.text + "\n";
        return all;
    }
};

// Returns the raw bytes of a file. A missing file gives an empty string, so tests that care about
// the difference check fs::exists as well.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file's whole content. The parent folder has to exist already, and the bytes are
// flushed when the stream closes on return, so a store opened next sees them.
void Spill(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a fresh start would read, without opening a store (which would fold the journal in): the
// snapshot, if any, with the journal replayed over it. Fails the test on any damage.
PreferenceEntries OnDisk(const fs::path& file) {
    // Stays empty when there is no snapshot, since a new store may have written nothing but a
    // journal yet.
    PreferenceEntries entries;
    if (fs::exists(file)) {
        const PreferenceParseResult snapshot = ParsePreferences(Slurp(file));
        EXPECT_TRUE(snapshot.ok()) << snapshot.error;
        entries = snapshot.entries;
    }
    const fs::path journalFile = file.string() + ".journal";
    if (fs::exists(journalFile)) {
        const PreferenceJournalParseResult journal = ParsePreferenceJournal(Slurp(journalFile));
        // A torn end is reported apart from damage, so both have to be ruled out before the
        // records count as the full story.
        EXPECT_FALSE(journal.damaged()) << journal.damage;
        EXPECT_EQ(journal.tornTail, "");
        // Records are applied in file order because later ones override earlier ones: a set of
        // "Coins" followed by its delete must end without the key.
        for (const auto& record : journal.records)
            ApplyPreferenceJournalRecord(entries, record);
    }
    return entries;
}

// googletest builds a new fixture object for each test, so no test sees the files of another.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Must be declared before file, whose initializer reads dir.path; members are initialized in
    // declaration order.
    TempFolder dir;
    // The "data" folder does not exist yet. Opening a store creates it, but a test that plants
    // files first has to create it itself.
    fs::path file = dir.path / "data" / "preferences.bin";
};

TEST(PreferenceStoreValues, MissingKeysAndOtherTypesGiveTheDefault) {
    // Built without a path, so these value tests involve no folder or file.
    PreferenceStore store;
    store.SetInt("Coins", 40);
    store.SetFloat("SKIN_PROGRESSION", 0.25f);
    store.SetString("SuperGiftDate", "2024-05-01");

    EXPECT_EQ(store.GetInt("Coins", 9), 40);
    EXPECT_EQ(store.GetInt("Absent", 9), 9);
    EXPECT_EQ(store.GetInt("Absent"), 0);
    // No conversion between types takes place: 0.25 is not cut to 0, the getter falls back to the
    // caller's 9.
    EXPECT_EQ(store.GetInt("SKIN_PROGRESSION", 9), 9);
    EXPECT_EQ(store.GetInt("SuperGiftDate", 9), 9);

    // Exact comparison is fine here, since 0.25 has an exact binary form.
    EXPECT_EQ(store.GetFloat("SKIN_PROGRESSION", 7.0f), 0.25f);
    EXPECT_EQ(store.GetFloat("Absent", 7.0f), 7.0f);
    EXPECT_EQ(store.GetFloat("Absent"), 0.0f);
    // An int is not widened either: 40 stored as an int does not come back as 40.0f.
    EXPECT_EQ(store.GetFloat("Coins", 7.0f), 7.0f);

    EXPECT_EQ(store.GetString("SuperGiftDate", "d"), "2024-05-01");
    EXPECT_EQ(store.GetString("Absent", "d"), "d");
    EXPECT_EQ(store.GetString("Absent"), "");
    EXPECT_EQ(store.GetString("Coins", "d"), "d");
}

TEST(PreferenceStoreValues, SettingAKeyReplacesItsType) {
    PreferenceStore store;
    store.SetInt("Skin 1", 3);
    store.SetString("Skin 1", "red");
    // The default of -1 differs from the old 3, so a leftover int under the same name would show.
    EXPECT_EQ(store.GetInt("Skin 1", -1), -1);
    EXPECT_EQ(store.GetString("Skin 1"), "red");
    store.SetFloat("Skin 1", 1.5f);
    EXPECT_EQ(store.GetString("Skin 1", "none"), "none");
    EXPECT_EQ(store.GetFloat("Skin 1"), 1.5f);
    // Three sets with three types still leave a single entry: the key alone identifies it, not key
    // and type together.
    EXPECT_EQ(store.Entries().size(), 1u);
}

TEST(PreferenceStoreValues, HasKeyDeleteKeyDeleteAll) {
    PreferenceStore store;
    EXPECT_FALSE(store.HasKey("Level"));
    store.SetInt("Level", 0);  // A zero is a value, not an absence.
    store.SetString("Empty", "");
    EXPECT_TRUE(store.HasKey("Level"));
    EXPECT_TRUE(store.HasKey("Empty"));
    store.DeleteKey("Level");
    // Deleting a key that was not set is allowed and must leave the others alone.
    store.DeleteKey("Never set");
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_TRUE(store.HasKey("Empty"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Empty"));
    EXPECT_TRUE(store.Entries().empty());
}

TEST(PreferenceStoreValues, NonFiniteFloatsAreRefusedAndTheOldValueStays) {
    LogCapture log;
    PreferenceStore store;
    store.SetFloat("Volume", 0.75f);
    // Each refused value is followed by a read, so a bad value that slips in is caught in its own
    // round and not hidden by the next.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        store.SetFloat("Volume", bad);
        EXPECT_EQ(store.GetFloat("Volume"), 0.75f);
    }
    store.SetFloat("Fresh", std::numeric_limits<float>::quiet_NaN());
    // A refusal must not create the key either, not even with a zero value.
    EXPECT_FALSE(store.HasKey("Fresh"));
    // The same refusal three times is one line (and a count at exit), the other key its own.
    EXPECT_EQ(log.lines.size(), 2u) << log.All();
    EXPECT_NE(log.All().find("\"Volume\""), std::string::npos);
    EXPECT_NE(log.All().find("\"Fresh\""), std::string::npos);
}

TEST_F(PreferenceStoreTest, EveryWriteIsOnDiskWithoutSave) {
    {
        PreferenceStore store(file);
        EXPECT_TRUE(fs::is_directory(file.parent_path()));  // Created on open.
        store.SetInt("Level", 2);
        store.SetFloat("SKIN_PROGRESSION", 0.5f);
        store.SetString("Name", "小球");
        store.SetInt("Coins", 10);
        // "Coins" is set and then removed, so the disk state is right only if the delete is
        // persisted as well as the sets.
        store.DeleteKey("Coins");
        // Read the files while the store is still open: nothing may wait for a flush or a destructor.
        EXPECT_EQ(OnDisk(file), store.Entries());
    }
    // Closing folds the journal into the snapshot.
    EXPECT_EQ(Slurp(file), FormatPreferences({{"Level", 2}, {"SKIN_PROGRESSION", 0.5f}, {"Name", "小球"s}}));
    EXPECT_FALSE(fs::exists(file.string() + ".journal"));
    // A new store has nothing but the files to go by, so these reads show that all three types
    // survive the round trip.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Level"), 2);
    EXPECT_EQ(reopened.GetFloat("SKIN_PROGRESSION"), 0.5f);
    EXPECT_EQ(reopened.GetString("Name"), "小球");
    EXPECT_FALSE(reopened.HasKey("Coins"));
    reopened.DeleteAll();
    // Checked while the store is still open: DeleteAll rewrites the snapshot at once, as a valid
    // store with no entries, instead of removing the file.
    EXPECT_EQ(Slurp(file), FormatPreferences({}));
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
}

TEST_F(PreferenceStoreTest, OpenInFolderUsesTheStoreFileName) {
    auto store = PreferenceStore::OpenInFolder(dir.path);
    store->SetInt("Level", 3);
    EXPECT_EQ(store->FilePath(), dir.path / "preferences.bin");
    // Save folds the journal in, so the second store opened below on the same path finds the value
    // in the snapshot while the first is still alive.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(PreferenceStore(dir.path / "preferences.bin").GetInt("Level"), 3);
}

TEST_F(PreferenceStoreTest, AMissingFileStartsEmptyWithoutComplaint) {
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    // A first start is normal, so it must not log; contrast the "Empty" damage case, where a file
    // of zero bytes does count as damaged.
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_FALSE(fs::exists(file));  // Nothing is written until something is set.
}

// One kind of damage. A plain function pointer is enough because the generators capture nothing.
struct Damage {
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores and wants no duplicates.
    const char* name;
    // Turns a good store's bytes into the damaged file.
    std::string (*make)(const std::string& good);
};

// Joins the fixture with the parameter, so each kind of damage gets its own folder and its copy is
// numbered 1.
class PreferenceStoreDamage : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreDamage, IsMovedAsideWithALogLineAndTheGameStartsFromDefaults) {
    const std::string good = FormatPreferences({{"Level", 7}, {"Coins", 1200}, {"Name", "drapa"s}});
    const std::string damaged = GetParam().make(good);
    // Needed because the damaged file is planted before any store has had the chance to create the
    // folder.
    fs::create_directories(file.parent_path());
    Spill(file, damaged);

    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    // The default shows that the 7 from the damaged file was not partly salvaged.
    EXPECT_EQ(store.GetInt("Level", 1), 1);

    const fs::path aside = file.string() + ".corrupt-1";
    EXPECT_EQ(Slurp(aside), damaged);  // Kept byte for byte for whoever looks into it.
    // Moved and not copied: the old name stays free until the first value is set.
    EXPECT_FALSE(fs::exists(file));
    // An ASSERT, because the lines below index the vector and must not run when it is empty.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find(aside.string()), std::string::npos) << log.lines[0].text;

    // The fresh store works and does not touch the copy.
    store.SetInt("Level", 1);
    // The second store opens the same path and so sees just what reached the disk, not the first
    // store's memory.
    EXPECT_EQ(PreferenceStore(file).GetInt("Level"), 1);
    EXPECT_EQ(Slurp(aside), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreDamage,
    ::testing::Values(
        Damage{"Empty", [](const std::string&) { return ""s; }},
        Damage{"TruncatedHalf", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        Damage{"LastByteMissing", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
        Damage{"TwoBitsFlipped",
               [](const std::string& g) {
                   // Two flips are needed, as one flipped bit would be repaired. They sit in bytes
                   // 20 and 25, so the good store has to stay at least 26 bytes long if its
                   // entries are ever changed.
                   std::string d = g;
                   d[20] = static_cast<char>(d[20] ^ 0x10);
                   d[25] = static_cast<char>(d[25] ^ 0x01);
                   return d;
               }},
        Damage{"Garbage", [](const std::string&) { return "\x89PNG\r\n\x1a\n garbage"s; }},
        Damage{"ZerosOfTheRightSize", [](const std::string& g) { return std::string(g.size(), '\0'); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, SeveralDamagedFilesAreAllKept) {
    fs::create_directories(file.parent_path());
    LogCapture log;
    // Each round finds the previous copies in place and must take the next free number instead of
    // replacing one: "first" goes to 1, "second" to 2, "third" to 3.
    for (const char* junk : {"first", "second", "third"}) {
        Spill(file, junk);
        PreferenceStore store(file);
    }
    EXPECT_EQ(Slurp(file.string() + ".corrupt-1"), "first");
    EXPECT_EQ(Slurp(file.string() + ".corrupt-2"), "second");
    EXPECT_EQ(Slurp(file.string() + ".corrupt-3"), "third");
}

// Moving aside has to work for something that is not a regular file, and must free the name so
// that a new store can be written there.
TEST_F(PreferenceStoreTest, AnUnreadableStoreIsMovedAsideRatherThanOverwritten) {
    // A folder where the file should be cannot be read as a store.
    fs::create_directories(file / "junk");
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    // The folder's content moves along with it, which shows that it was renamed whole and not
    // emptied first.
    EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt-1/junk"));
    store.SetInt("Level", 4);
    EXPECT_EQ(PreferenceStore(file).GetInt("Level"), 4);
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].text.find(file.string() + ".corrupt-1"), std::string::npos);
}

TEST_F(PreferenceStoreTest, ALeftoverTemporaryFileIsIgnoredAndRemoved) {
    {
        PreferenceStore store(file);
        store.SetInt("Level", 5);
    }
    // A write killed before its rename: never acknowledged, so never to be read.
    Spill(AtomicFile::TemporaryPath(file), FormatPreferences({{"Level", 6}}));
    LogCapture log;
    PreferenceStore store(file);
    // 5 comes from the closed store's snapshot; 6 would mean that the temporary file was taken for
    // a finished write.
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
    // Such a leftover costs no acknowledged value, so it is cleaned up without a log line.
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(PreferenceStoreTest, AWriteTheStorageRefusesIsKeptAndWrittenWithTheNextChange) {
    PreferenceStore store(file);
    store.SetInt("Level", 1);
    // Takes the folder away under the open store. POSIX lets a descriptor keep writing to a file
    // whose name is gone, so a write that merely succeeds on an open journal would not be enough:
    // the store has to notice and report.
    fs::remove_all(file.parent_path());

    LogCapture log;
    store.SetInt("Level", 2);
    EXPECT_EQ(store.GetInt("Level"), 2);  // Memory still holds what the game set.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos) << log.lines[0].text;
    // Save must report the failure to its caller too, since the folder is still missing.
    EXPECT_FALSE(store.Save());

    // Only the folder comes back; the files in it are gone, so the value read below has to be
    // written anew from memory.
    fs::create_directories(file.parent_path());
    // Same value as in memory, but the file is behind: this write must not be skipped.
    store.SetInt("Level", 2);
    EXPECT_EQ(PreferenceStore(file).GetInt("Level"), 2);
}

TEST_F(PreferenceStoreTest, DestroyingAStoreWritesWhatAFailedWriteLeftBehind) {
    {
        PreferenceStore store(file);
        store.SetInt("Coins", 1);
        fs::remove_all(file.parent_path());
        // Declared after the store and so destroyed before it: it swallows the expected error,
        // while the store's own destructor runs without a capture.
        LogCapture log;
        store.SetInt("Coins", 2);
        // Restored before the scope ends, so that the destructor has somewhere to write. The
        // removed folder held 1, so reading 2 afterwards proves that the closing write happened.
        fs::create_directories(file.parent_path());
    }
    EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 2);
}

// ---- The journal beside the snapshot ----

std::string JournalOf(const fs::path& file) {
    return file.string() + ".journal";
}

// Joins records end to end. A journal has no header around them, so the result can be planted as a
// complete journal file.
std::string Records(const std::vector<PreferenceJournalRecord>& records) {
    std::string bytes;
    for (const auto& record : records)
        bytes += FormatPreferenceJournalRecord(record);
    return bytes;
}

using Kind = PreferenceJournalRecord::Kind;

TEST_F(PreferenceStoreTest, AKilledProcessLeavesAJournalThatTheNextStartReplays) {
    fs::create_directories(file.parent_path());
    {
        // Closed before the fork, so the parent holds no open store whose later write or fold
        // could disturb what the child leaves behind.
        PreferenceStore store(file);
        store.SetInt("Level", 4);
        ASSERT_TRUE(store.Save());
    }
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. Bytes already passed to
    // the kernel survive it, bytes in a buffer of the process do not: a store that held a write
    // back would fail here.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::SetEchoToStderr(false);
        PreferenceStore store(file);
        store.SetInt("BestScore", 120);
        store.SetString("Name", "drapa");
        store.DeleteKey("Level");
        store.SetFloat("Volume", 0.5f);
        ::kill(::getpid(), SIGKILL);  // No destructor, no compaction: what a kill leaves.
        ::_exit(1);
    }
    int status = 0;
    // The parent has to wait before it looks at the files, or it could read them while the child
    // is still writing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the kill itself ended the child; an early crash or the fallback exit would
    // make the checks below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The snapshot is the saved one; the changes are only in the journal.
    EXPECT_EQ(ParsePreferences(Slurp(file)).entries, (PreferenceEntries{{"Level", 4}}));
    ASSERT_TRUE(fs::exists(JournalOf(file)));
    LogCapture log;
    const PreferenceEntries expected = {{"BestScore", 120}, {"Name", "drapa"s}, {"Volume", 0.5f}};
    {
        PreferenceStore reopened(file);
        // The snapshot's "Level" of 4 is removed by the replayed delete, and the three sets are
        // added, so three entries remain.
        EXPECT_EQ(reopened.Entries(), expected);
    }
    EXPECT_TRUE(log.lines.empty()) << log.All();
    // Closing folded it in; the next start reads the same from the snapshot alone.
    EXPECT_FALSE(fs::exists(JournalOf(file)));
    EXPECT_EQ(Slurp(file), FormatPreferences(expected));
}

TEST_F(PreferenceStoreTest, ATornLastRecordIsDroppedWithAnInfoLineAndCutOff) {
    const std::string first = Records({{Kind::Set, "Coins", 10}, {Kind::Set, "Level", 2}});
    const std::string last = FormatPreferenceJournalRecord({Kind::Set, "Name", "long enough"s});
    std::vector<std::string> tails;
    // Tries every possible cut, from one byte to all but the last. A cut of 0 would leave no torn
    // record and a full length a whole one.
    for (std::size_t cut = 1; cut < last.size(); ++cut)
        tails.push_back(last.substr(0, cut));
    std::string damaged = last;
    // The last tail has its full length but one wrong bit. At the very end of the journal this is
    // treated like a cut record, not like damage in the middle.
    damaged[9] ^= 0x20;
    tails.push_back(damaged);

    for (const std::string& tail : tails) {
        SCOPED_TRACE("tail of " + std::to_string(tail.size()) + " bytes");
        TempFolder folder;
        const fs::path store = folder.path / "preferences.bin";
        Spill(store, FormatPreferences({{"Coins", 1}, {"Keep", 7}}));
        Spill(JournalOf(store), first + tail);

        LogCapture log;
        PreferenceStore opened(store);
        // The snapshot gives "Coins" 1 and "Keep" 7, the two whole records raise "Coins" to 10 and
        // add "Level" 2, and the torn "Name" must not appear at all.
        EXPECT_EQ(opened.Entries(), (PreferenceEntries{{"Coins", 10}, {"Keep", 7}, {"Level", 2}}));
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        // Info and no copy set aside, because a half-written last record is what a kill during an
        // append normally leaves.
        EXPECT_EQ(log.lines[0].level, LogLevel::Info);
        EXPECT_NE(log.lines[0].text.find(JournalOf(store)), std::string::npos) << log.lines[0].text;
        EXPECT_FALSE(fs::exists(store.string() + ".corrupt-1"));
        // Cut back to the whole records, so the next append does not land behind the torn bytes.
        EXPECT_EQ(Slurp(JournalOf(store)), first);
        opened.SetInt("Level", 3);
        EXPECT_EQ(OnDisk(store), opened.Entries());
    }
}

TEST_F(PreferenceStoreTest, AJournalOfOnlyATornRecordIsRemoved) {
    fs::create_directories(file.parent_path());
    Spill(file, FormatPreferences({{"Level", 3}}));
    // The first five bytes of a record. With no whole record before them there is nothing to cut
    // back to, so the journal goes away instead of staying as an empty file.
    Spill(JournalOf(file), FormatPreferenceJournalRecord({Kind::Set, "Level", 4}).substr(0, 5));
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_FALSE(fs::exists(JournalOf(file)));
}

// The checksum locates a single flipped bit, so a snapshot hit by one loses nothing.
TEST_F(PreferenceStoreTest, EverySingleBitFlipInTheSnapshotIsRepaired) {
    // Covers the int, string and float types and text with multi-byte characters, so the flips
    // reach each kind of stored value.
    const PreferenceEntries entries = {{"Level", 7}, {"Coins", 1200}, {"Name", "小球"s}, {"Volume", 0.5f}};
    const std::string good = FormatPreferences(entries);
    for (std::size_t byte = 0; byte < good.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("byte " + std::to_string(byte) + " bit " + std::to_string(bit));
            // A new folder per flip; in a shared one the copies would be numbered on and the check
            // for number 1 would compare the wrong bytes.
            TempFolder folder;
            const fs::path store = folder.path / "preferences.bin";
            std::string bad = good;
            // Flips exactly one bit: for bit 3 the mask is 0x08. The XOR is done in int, hence the
            // cast back to char.
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            Spill(store, bad);
            LogCapture log;
            EXPECT_EQ(PreferenceStore(store).Entries(), entries);
            ASSERT_EQ(log.lines.size(), 1u) << log.All();
            // A warning and not an error, since no value was lost.
            EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
            EXPECT_EQ(Slurp(store.string() + ".corrupt-1"), bad);
            // The repair also reaches the disk: the file ends up byte for byte as it was before
            // the flip, while the flipped one is kept beside it.
            EXPECT_EQ(Slurp(store), good);
        }
    }
}

// A snapshot and a journal planted together, with the entries expected once the damaged record is
// skipped and the number of skipped records the log line has to name.
struct DamagedPair {
    const char* name;
    std::string snapshot;
    std::string journal;
    PreferenceEntries kept;
    std::size_t droppedRecords;
};

class PreferenceStoreJournalDamage : public PreferenceStoreTest,
                                     public ::testing::WithParamInterface<DamagedPair> {};

// Builds four records, despite the name, and flips the lowest bit of one byte in one of them, so
// three stay whole. The byte index must lie within the chosen record.
std::string ThreeRecordsFlippedAt(std::size_t record, std::size_t byte) {
    std::vector<std::string> parts = {FormatPreferenceJournalRecord({Kind::Set, "Coins", 10}),
                                      FormatPreferenceJournalRecord({Kind::Set, "Level", 2}),
                                      FormatPreferenceJournalRecord({Kind::Delete, "Keep", {}}),
                                      FormatPreferenceJournalRecord({Kind::Set, "Name", "x"s})};
    parts[record][byte] ^= 0x01;
    return parts[0] + parts[1] + parts[2] + parts[3];
}

TEST_P(PreferenceStoreJournalDamage, SkipsTheDamagedRecordKeepsTheJournalAsideAndFoldsTheRest) {
    fs::create_directories(file.parent_path());
    const DamagedPair& c = GetParam();
    Spill(file, c.snapshot);
    Spill(JournalOf(file), c.journal);

    LogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(store.Entries(), c.kept);
    const std::string journalAside = JournalOf(file) + ".corrupt-1";
    // The copy holds the entire journal, including the records that could be used, so nothing is
    // lost for a later look.
    EXPECT_EQ(Slurp(journalAside), c.journal);
    // Folded at once: the damaged journal is not appended to.
    EXPECT_FALSE(fs::exists(JournalOf(file)));
    // OnDisk fails on any remaining damage, so this also shows that the fold left files that parse
    // without complaint.
    EXPECT_EQ(OnDisk(file), c.kept);
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(journalAside), std::string::npos) << log.lines[0].text;
    // Number and noun are looked for together, so one dropped record has to read "1 record".
    const std::string dropped = std::to_string(c.droppedRecords) + (c.droppedRecords == 1 ? " record" : " records");
    EXPECT_NE(log.lines[0].text.find(dropped), std::string::npos) << log.lines[0].text;

    store.SetInt("Level", 1);
    PreferenceEntries after = c.kept;
    // Replaces or adds "Level" depending on the case; the rest of the salvaged entries must
    // survive the new write untouched.
    after["Level"] = 1;
    EXPECT_EQ(PreferenceStore(file).Entries(), after);
    EXPECT_EQ(Slurp(journalAside), c.journal);
}

// The values are chosen so that a lost record shows: "Level" stays 1 when the set to 2 is dropped,
// and "Keep" stays 7 when its delete is dropped.
const std::string kKeepSnapshot = FormatPreferences({{"Keep", 7}, {"Level", 1}});

// Unlike in the snapshot, one flipped bit costs a record here. Even a flip in the first byte of
// the first record must not hide the records after it. The last case has its bad record at the end
// and still counts as damage, not as a torn tail. Its bytes need the s suffix because they contain
// zeros, where a plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreJournalDamage,
    ::testing::Values(
        DamagedPair{"FlipInTheFirstRecordsLength", kKeepSnapshot, ThreeRecordsFlippedAt(0, 0),
                    {{"Level", 2}, {"Name", "x"s}}, 1},
        DamagedPair{"FlipInAMiddlePayload", kKeepSnapshot, ThreeRecordsFlippedAt(1, 6),
                    {{"Coins", 10}, {"Level", 1}, {"Name", "x"s}}, 1},
        DamagedPair{"FlipInAMiddleChecksum", kKeepSnapshot, ThreeRecordsFlippedAt(2, 14),
                    {{"Coins", 10}, {"Keep", 7}, {"Level", 2}, {"Name", "x"s}}, 1},
        DamagedPair{"CheckedButMeaninglessRecord", kKeepSnapshot,
                    Records({{Kind::Set, "Coins", 1}}) + "\x01\x00\x00\x00\x09\x09\x66\x9e\x82"s,
                    {{"Coins", 1}, {"Keep", 7}, {"Level", 1}}, 1}),
    [](const ::testing::TestParamInfo<DamagedPair>& info) { return std::string(info.param.name); });

// A snapshot beyond repair does not take the journal's changes with it.
TEST_F(PreferenceStoreTest, AnUnusableSnapshotKeepsTheJournalsChanges) {
    fs::create_directories(file.parent_path());
    Spill(file, "DRPS broken"s);
    Spill(JournalOf(file), Records({{Kind::Set, "Coins", 1}, {Kind::Set, "Level", 5}}));
    LogCapture log;
    PreferenceStore store(file);
    // The journal is replayed over nothing: its two sets are all that can be known once the
    // snapshot is given up.
    EXPECT_EQ(store.Entries(), (PreferenceEntries{{"Coins", 1}, {"Level", 5}}));
    EXPECT_EQ(Slurp(file.string() + ".corrupt-1"), "DRPS broken");
    // One line has to cover the whole recovery; the intact journal gives no reason for a second
    // one.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].text.find(file.string() + ".corrupt-1"), std::string::npos) << log.lines[0].text;
    store.SetInt("Coins", 2);
    EXPECT_EQ(PreferenceStore(file).Entries(), (PreferenceEntries{{"Coins", 2}, {"Level", 5}}));
}

TEST_F(PreferenceStoreTest, TheJournalIsFoldedInAtItsRecordLimit) {
    // A snapshot large enough that the byte limit (a multiple of it) is not what folds first.
    const std::string big(PreferenceStore::kJournalCompactBytes / 4, 'x');
    PreferenceStore store(file);
    store.SetString("Big", big);
    // Folds "Big" into the snapshot, so the journal starts empty and the count below begins at
    // zero.
    ASSERT_TRUE(store.Save());
    // Stops one short of the limit: if it were 100, the loop would append records 1 to 99. Each
    // value differs from the one before, so no write can be passed over as unchanged.
    for (std::size_t n = 1; n < PreferenceStore::kJournalCompactRecords; ++n)
        store.SetInt("BestScore", static_cast<int>(n));
    EXPECT_EQ(Slurp(file), FormatPreferences({{"Big", big}}));  // Nothing but the journal so far.
    const PreferenceJournalParseResult journal = ParsePreferenceJournal(Slurp(JournalOf(file)));
    EXPECT_EQ(journal.records.size(), PreferenceStore::kJournalCompactRecords - 1);

    // This is the write that reaches the limit, so the fold happens within this call and takes the
    // new value along.
    store.SetInt("BestScore", 5000);
    EXPECT_FALSE(fs::exists(JournalOf(file)));
    EXPECT_EQ(Slurp(file), FormatPreferences({{"BestScore", 5000}, {"Big", big}}));
    store.SetInt("BestScore", 5001);  // Appends start again on an empty journal.
    EXPECT_EQ(ParsePreferenceJournal(Slurp(JournalOf(file))).records.size(), 1u);
    EXPECT_EQ(OnDisk(file), store.Entries());
}

// On a nearly full volume the fold needs room for one more snapshot, and the journal is what fills
// the room: it may not outgrow a small multiple of the snapshot.
TEST_F(PreferenceStoreTest, TheJournalNeverOutgrowsASmallMultipleOfTheSnapshot) {
    for (const std::size_t text : {std::size_t{0}, std::size_t{1000}, std::size_t{4000}}) {
        SCOPED_TRACE("a snapshot with " + std::to_string(text) + " bytes of text");
        TempFolder folder;
        const fs::path path = folder.path / "preferences.bin";
        PreferenceStore store(path);
        store.SetString("Text", std::string(text, 't'));
        ASSERT_TRUE(store.Save());
        // The allowed size is the snapshot's size times the multiple, raised to the minimum and
        // then capped. With made-up values of 2 for the multiple, 1000 for the minimum and 5000
        // for the cap, a snapshot of 300 bytes allows 1000, one of 2000 allows 4000 and one of
        // 9000 allows 5000. It is measured anew on each call because a fold changes the snapshot.
        const auto limitNow = [&] {
            return std::min(PreferenceStore::kJournalCompactBytes,
                            std::max(PreferenceStore::kJournalMinLimitBytes,
                                     PreferenceStore::kJournalSnapshotMultiple * fs::file_size(path)));
        };
        const std::size_t limit = limitNow();
        std::size_t largest = 0;
        int folds = 0;
        // Whether the journal existed after the previous write. It starts false because the Save
        // above has just removed it.
        bool had = false;
        for (int n = 0; n < 3000; ++n) {
            store.SetInt("BestScore", n);
            std::error_code ec;
            const std::size_t size = fs::file_size(JournalOf(path), ec);
            // A fold shows as a journal that was there after the previous write and is gone after
            // this one: present, present, absent, present counts as one.
            if (ec && had) ++folds;
            had = !ec;
            // On failure file_size returns the largest possible value, which would spoil the
            // maximum, so the size is used only when the journal exists.
            if (!ec) {
                largest = std::max(largest, size);
                ASSERT_LE(size, limitNow()) << "after " << n << " writes";
            }
        }
        EXPECT_GT(largest, limit / 2);  // Folded at the limit, not at every write.
        EXPECT_GT(folds, 0);
        EXPECT_EQ(OnDisk(path), store.Entries());
    }
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllGoThroughTheJournal) {
    PreferenceStore store(file);
    store.SetInt("Coins", 3);
    store.SetInt("Level", 2);
    // Empties the journal, so that the delete below is its one and only record.
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(JournalOf(file)));

    store.DeleteKey("Coins");
    EXPECT_EQ(ParsePreferenceJournal(Slurp(JournalOf(file))).records,
              (std::vector<PreferenceJournalRecord>{{Kind::Delete, "Coins", {}}}));
    EXPECT_EQ(OnDisk(file), (PreferenceEntries{{"Level", 2}}));

    // DeleteAll compacts straight away, so afterwards there is an empty snapshot and no journal,
    // where DeleteKey left a record behind.
    store.DeleteAll();
    EXPECT_EQ(Slurp(file), FormatPreferences({}));
    EXPECT_FALSE(fs::exists(JournalOf(file)));
    store.SetInt("Level", 9);
    EXPECT_EQ(PreferenceStore(file).Entries(), (PreferenceEntries{{"Level", 9}}));
}

// A kill between a compaction's rename and the journal's removal leaves the journal as it was at
// that moment; a hard link keeps exactly that inode after the store removes its name.
TEST_F(PreferenceStoreTest, AKillBetweenTheNewSnapshotAndTheJournalsRemovalLosesNothing) {
    struct Case {
        const char* name;
        // The way of compacting under test. It runs on the open store between taking the link and
        // closing.
        void (*compact)(PreferenceStore&);
    };
    const Case cases[] = {
        {"DeleteAll", [](PreferenceStore& store) { store.DeleteAll(); }},
        {"Save", [](PreferenceStore& store) { EXPECT_TRUE(store.Save()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path store = folder.path / "preferences.bin";
        // Placed in the same folder because neither a hard link nor a rename can cross file
        // systems.
        const fs::path kept = folder.path / "journal at the kill";
        PreferenceEntries after;
        {
            PreferenceStore open(store);
            open.SetInt("Coins", 5);
            ASSERT_TRUE(open.Save());
            open.SetInt("Level", 3);
            open.SetString("Name", "drapa");
            open.DeleteKey("Coins");
            // Taken after the last ordinary write and before the compaction. Whatever the
            // compaction still does to the journal file itself shows through the link too; only
            // the removal of the name does not.
            fs::create_hard_link(JournalOf(store), kept);
            c.compact(open);
            EXPECT_FALSE(fs::exists(JournalOf(store)));
            after = open.Entries();
        }
        // Put back after the store has closed, so the closing fold cannot consume it and the next
        // store finds the new snapshot beside the old journal.
        fs::rename(kept, JournalOf(store));
        LogCapture log;
        // Most telling for DeleteAll: the kept journal contains sets of "Level" and "Name", and
        // they must not return over the empty snapshot.
        EXPECT_EQ(PreferenceStore(store).Entries(), after);
        EXPECT_TRUE(log.lines.empty()) << log.All();
    }
}

// A kill right after a compaction's rename, before the journal is removed: the journal's changes
// are replayed over a snapshot that already holds them, and nothing old comes back.
TEST_F(PreferenceStoreTest, AJournalLeftBehindACompactionChangesNothing) {
    struct Case {
        const char* name;
        std::vector<PreferenceJournalRecord> journal;
    };
    const std::vector<Case> cases = {
        {"Sets and deletes",
         {{Kind::Set, "Coins", 5},
          {Kind::Delete, "Level", {}},
          {Kind::Set, "Level", 8},
          {Kind::Delete, "Gone", {}}}},
        {"DeleteAll",
         {{Kind::Set, "Coins", 5},
          {Kind::Set, "Old", "stale"s},
          {Kind::DeleteAll, "", {}},
          {Kind::Set, "Level", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start values that the journals touch. The first case ends with "Coins" 5, "Level" 8 and
        // "Old" 1, the second with just "Level" 1.
        PreferenceEntries compacted = {{"Old", 1}, {"Gone", 2}};
        for (const auto& record : c.journal)
            ApplyPreferenceJournalRecord(compacted, record);
        fs::create_directories(file.parent_path());
        Spill(file, FormatPreferences(compacted));
        Spill(JournalOf(file), Records(c.journal));
        LogCapture log;
        // Replaying must be repeatable. In the second case the old sets bring back "Coins" and
        // "Old" for a moment, then the DeleteAll record clears them and "Level" is set to 1 again.
        EXPECT_EQ(PreferenceStore(file).Entries(), compacted);
        EXPECT_TRUE(log.lines.empty()) << log.All();
    }
}

TEST_F(PreferenceStoreTest, ReopeningGivesWhatTheStoreHeldAcrossCompactions) {
    // The fixed seed makes the generator yield the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 rng(12345);
    PreferenceEntries held;
    {
        PreferenceStore store(file);
        for (int n = 0; n < 2500; ++n) {
            // Just twelve keys, so writes often hit an existing one and change its value, its type
            // or its presence.
            const std::string key = "Key " + std::to_string(rng() % 12);
            // Four of the eight outcomes fall to the default, so about half of the steps set an
            // int.
            switch (rng() % 8) {
                case 0:
                    store.DeleteKey(key);
                    break;
                case 1:
                    // Eighths from 0 to 124.875 are exact in binary, so a difference after
                    // reopening cannot be blamed on rounding.
                    store.SetFloat(key, static_cast<float>(rng() % 1000) / 8.0f);
                    break;
                case 2:
                    // Lengths run from 0 to 199, so empty strings are stored now and then as well.
                    store.SetString(key, std::string(rng() % 200, static_cast<char>('a' + rng() % 26)));
                    break;
                case 3:
                    // Happens about once in 400 steps, some six times in the run; more often and
                    // the store would hardly fill up. The other steps of this case write nothing.
                    if (rng() % 50 == 0) store.DeleteAll();
                    break;
                default:
                    // The generator's upper half turns into negative ints, so both signs are
                    // covered.
                    store.SetInt(key, static_cast<int>(rng()));
                    break;
            }
            // Runs at 0, 97, 194 and so on up to 2425, which is 26 checks that meet the journal at
            // varying fill levels.
            if (n % 97 == 0) {
                ASSERT_EQ(OnDisk(file), store.Entries()) << "after " << n << " writes";
            }
        }
        held = store.Entries();
        ASSERT_EQ(OnDisk(file), held);
    }
    EXPECT_FALSE(fs::exists(JournalOf(file)));
    EXPECT_EQ(PreferenceStore(file).Entries(), held);
}

TEST(PreferenceStoreGlobal, ReplaceGlobalInstallsAndReturnsThePrevious) {
    auto mine = std::make_unique<PreferenceStore>();
    // Noted before the move. Only ownership changes hands, so the pointer stays valid and
    // identifies the store later.
    PreferenceStore* raw = mine.get();
    auto previous = PreferenceStore::ReplaceGlobal(std::move(mine));
    // There is a global store even if none was installed before, so a caller gets something it can
    // put back.
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(&PreferenceStore::Global(), raw);
    PreferenceStore::Global().SetInt("Level", 9);
    EXPECT_EQ(raw->GetInt("Level"), 9);

    auto back = PreferenceStore::ReplaceGlobal(nullptr);
    EXPECT_EQ(back.get(), raw);
    // After a null replacement Global still gives a usable store, and a different one. The
    // comparison is sound because back keeps the old store alive, so its address cannot be reused.
    EXPECT_NE(&PreferenceStore::Global(), raw);
    EXPECT_FALSE(PreferenceStore::Global().HasKey("Level"));
    // Puts the original store back, so that tests running later in this process do not inherit the
    // replacement.
    PreferenceStore::ReplaceGlobal(std::move(previous));
}

}  // namespace
}  // namespace engine
