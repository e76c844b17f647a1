// Tests of PreferenceStore: typed values and defaults, persistence of every write without Save(),
// recovery from a damaged or unreadable file, and writes the storage refuses.
#include "engine/runtime/PreferenceStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "drapa-prefs-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct LogCapture {
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    int id;
    LogCapture() {
        Log::SetEchoToStderr(false);
        id = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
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

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spill(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    TempFolder dir;
    fs::path file = dir.path / "data" / "preferences.bin";
};

TEST(PreferenceStoreValues, MissingKeysAndOtherTypesGiveTheDefault) {
    PreferenceStore store;
    store.SetInt("Coins", 40);
    store.SetFloat("SKIN_PROGRESSION", 0.25f);
    store.SetString("SuperGiftDate", "2024-05-01");

    EXPECT_EQ(store.GetInt("Coins", 9), 40);
    EXPECT_EQ(store.GetInt("Absent", 9), 9);
    EXPECT_EQ(store.GetInt("Absent"), 0);
    EXPECT_EQ(store.GetInt("SKIN_PROGRESSION", 9), 9);
    EXPECT_EQ(store.GetInt("SuperGiftDate", 9), 9);

    EXPECT_EQ(store.GetFloat("SKIN_PROGRESSION", 7.0f), 0.25f);
    EXPECT_EQ(store.GetFloat("Absent", 7.0f), 7.0f);
    EXPECT_EQ(store.GetFloat("Absent"), 0.0f);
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
    EXPECT_EQ(store.GetInt("Skin 1", -1), -1);
    EXPECT_EQ(store.GetString("Skin 1"), "red");
    store.SetFloat("Skin 1", 1.5f);
    EXPECT_EQ(store.GetString("Skin 1", "none"), "none");
    EXPECT_EQ(store.GetFloat("Skin 1"), 1.5f);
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
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        store.SetFloat("Volume", bad);
        EXPECT_EQ(store.GetFloat("Volume"), 0.75f);
    }
    store.SetFloat("Fresh", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.HasKey("Fresh"));
    EXPECT_EQ(log.lines.size(), 4u) << log.All();
    EXPECT_NE(log.All().find("\"Volume\""), std::string::npos);
}

TEST_F(PreferenceStoreTest, EveryWriteIsOnDiskWithoutSave) {
    {
        PreferenceStore store(file);
        EXPECT_TRUE(fs::is_directory(file.parent_path()));  // Created on open.
        store.SetInt("Level", 2);
        store.SetFloat("SKIN_PROGRESSION", 0.5f);
        store.SetString("Name", "小球");
        store.SetInt("Coins", 10);
        store.DeleteKey("Coins");
        // Read the file while the store is still open: nothing may wait for a flush or a destructor.
        const PreferenceParseResult onDisk = ParsePreferences(Slurp(file));
        ASSERT_TRUE(onDisk.ok()) << onDisk.error;
        EXPECT_EQ(onDisk.entries, store.Entries());
        EXPECT_EQ(Slurp(file),
                  FormatPreferences({{"Level", 2}, {"SKIN_PROGRESSION", 0.5f}, {"Name", "小球"s}}));
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Level"), 2);
    EXPECT_EQ(reopened.GetFloat("SKIN_PROGRESSION"), 0.5f);
    EXPECT_EQ(reopened.GetString("Name"), "小球");
    EXPECT_FALSE(reopened.HasKey("Coins"));
    reopened.DeleteAll();
    EXPECT_EQ(Slurp(file), FormatPreferences({}));
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
}

TEST_F(PreferenceStoreTest, OpenInFolderUsesTheStoreFileName) {
    auto store = PreferenceStore::OpenInFolder(dir.path);
    store->SetInt("Level", 3);
    EXPECT_EQ(store->FilePath(), dir.path / "preferences.bin");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(PreferenceStore(dir.path / "preferences.bin").GetInt("Level"), 3);
}

TEST_F(PreferenceStoreTest, AMissingFileStartsEmptyWithoutComplaint) {
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_FALSE(fs::exists(file));  // Nothing is written until something is set.
}

struct Damage {
    const char* name;
    // Turns a good store's bytes into the damaged file.
    std::string (*make)(const std::string& good);
};

class PreferenceStoreDamage : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreDamage, IsMovedAsideWithALogLineAndTheGameStartsFromDefaults) {
    const std::string good = FormatPreferences({{"Level", 7}, {"Coins", 1200}, {"Name", "drapa"s}});
    const std::string damaged = GetParam().make(good);
    fs::create_directories(file.parent_path());
    Spill(file, damaged);

    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetInt("Level", 1), 1);

    const fs::path aside = file.string() + ".corrupt-1";
    EXPECT_EQ(Slurp(aside), damaged);  // Kept byte for byte for whoever looks into it.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find(aside.string()), std::string::npos) << log.lines[0].text;

    // The fresh store works and does not touch the copy.
    store.SetInt("Level", 1);
    EXPECT_EQ(PreferenceStore(file).GetInt("Level"), 1);
    EXPECT_EQ(Slurp(aside), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreDamage,
    ::testing::Values(
        Damage{"Empty", [](const std::string&) { return ""s; }},
        Damage{"TruncatedHalf", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        Damage{"LastByteMissing", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
        Damage{"OneBitFlipped",
               [](const std::string& g) {
                   std::string d = g;
                   d[20] = static_cast<char>(d[20] ^ 0x10);
                   return d;
               }},
        Damage{"Garbage", [](const std::string&) { return "\x89PNG\r\n\x1a\n garbage"s; }},
        Damage{"ZerosOfTheRightSize", [](const std::string& g) { return std::string(g.size(), '\0'); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, SeveralDamagedFilesAreAllKept) {
    fs::create_directories(file.parent_path());
    LogCapture log;
    for (const char* junk : {"first", "second", "third"}) {
        Spill(file, junk);
        PreferenceStore store(file);
    }
    EXPECT_EQ(Slurp(file.string() + ".corrupt-1"), "first");
    EXPECT_EQ(Slurp(file.string() + ".corrupt-2"), "second");
    EXPECT_EQ(Slurp(file.string() + ".corrupt-3"), "third");
}

TEST_F(PreferenceStoreTest, AnUnreadableStoreIsMovedAsideRatherThanOverwritten) {
    // A folder where the file should be cannot be read as a store.
    fs::create_directories(file / "junk");
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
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
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(PreferenceStoreTest, AWriteTheStorageRefusesIsKeptAndWrittenWithTheNextChange) {
    PreferenceStore store(file);
    store.SetInt("Level", 1);
    fs::remove_all(file.parent_path());

    LogCapture log;
    store.SetInt("Level", 2);
    EXPECT_EQ(store.GetInt("Level"), 2);  // Memory still holds what the game set.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos) << log.lines[0].text;
    EXPECT_FALSE(store.Save());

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
        LogCapture log;
        store.SetInt("Coins", 2);
        fs::create_directories(file.parent_path());
    }
    EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 2);
}

TEST(PreferenceStoreGlobal, ReplaceGlobalInstallsAndReturnsThePrevious) {
    auto mine = std::make_unique<PreferenceStore>();
    PreferenceStore* raw = mine.get();
    auto previous = PreferenceStore::ReplaceGlobal(std::move(mine));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(&PreferenceStore::Global(), raw);
    PreferenceStore::Global().SetInt("Level", 9);
    EXPECT_EQ(raw->GetInt("Level"), 9);

    auto back = PreferenceStore::ReplaceGlobal(nullptr);
    EXPECT_EQ(back.get(), raw);
    EXPECT_NE(&PreferenceStore::Global(), raw);
    EXPECT_FALSE(PreferenceStore::Global().HasKey("Level"));
    PreferenceStore::ReplaceGlobal(std::move(previous));
}

}  // namespace
}  // namespace engine
