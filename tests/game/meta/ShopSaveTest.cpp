// The shop's two save files: their exact bytes, the tolerant reading rules, a damaged file moved
// aside, and a writer killed at random moments leaving the old or the new file, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "ShopFixture.h"
#include "game/meta/DataReader.h"

using namespace drapa;
using shoptest::Config;
using shoptest::MakePage;

namespace {

// Exercises the save files from both ends. Some tests let Shop write them and compare the text;
// others place a prepared text and look at what DataReader or a fresh Shop::Initialize makes of
// it. ITEM_SAVE holds the amount and the used flag of each item, PRESELECTED_ITEM_SAVE the next
// item of each page. Files have to be in place before Initialize, because that is when the shop
// reads them. The final test leaves Shop out and overwrites ITEM_SAVE from a child process.
class ShopSaveTest : public shoptest::ShopFixture {
protected:
    void InitThreeInOrder() {
        Shop::Initialize(OneCategory({MakePage(0, false)}), ConfigLinks{{0, {Config(1, 1.0), Config(2), Config(3)}}});
    }
};

TEST_F(ShopSaveTest, BothFilesHoldTheKnownStateByteForByte) {
    InitThreeInOrder();
    Shop::UnlockPreSelectedItem(0, true);
    Shop::SelectItem(Shop::GetItems(0)[1]);
    Shop::SaveProgression();
    // Whole amounts are written as "1.0", fields are indented by four spaces, and records are
    // joined by "},{" on one line. Any change of layout in the writer shows up here.
    EXPECT_EQ(ReadText("ITEM_SAVE"),
              "{\"itemProgresses\":[{\n    \"configId\": 1,\n    \"currentValue\": 1.0,\n    \"isUsed\": false\n},{\n"
              "    \"configId\": 2,\n    \"currentValue\": 1.0,\n    \"isUsed\": true\n},{\n    \"configId\": 3,\n"
              "    \"currentValue\": 0.0,\n    \"isUsed\": false\n}]}");
    EXPECT_EQ(ReadText("PRESELECTED_ITEM_SAVE"),
              "{\"preSelectedItemDataList\":[{\n    \"pageId\": 0,\n    \"itemId\": 3\n}]}");
    // Item 3 was the last locked one, so the page has no next item and its entry is left out, not
    // written with a placeholder id.
    Shop::UnlockPreSelectedItem(0, false);
    Shop::SaveProgression();
    EXPECT_EQ(ReadText("PRESELECTED_ITEM_SAVE"), "{\"preSelectedItemDataList\":[]}") << "no page has a next item";
}

TEST_F(ShopSaveTest, SavedProgressComesBackAtTheNextStart) {
    InitThreeInOrder();
    Shop::UnlockPreSelectedItem(0, true);
    Shop::SelectItem(Shop::GetItems(0)[1]);
    Shop::SaveProgression();
    // Memory is cleared, so the second start can learn of item 2 from the files alone. The base
    // values by themselves would give one unlocked item, with item 1 selected.
    Shop::ResetForTests();
    InitThreeInOrder();
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 2u);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 2);
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 3);
    EXPECT_FALSE(log.Contains("damaged"));
}

TEST_F(ShopSaveTest, ReadingRulesForEveryKindOfFile) {
    // A readable object without records counts as empty, not as damaged. Text that cannot be
    // parsed, or a field of the wrong type, gives no records at all: in "bit flip" the id and the
    // amount are readable, yet nothing of the record is kept.
    struct Case {
        const char* name;
        const char* text;  // null: no file
        size_t records;
        bool damaged;
    } cases[] = {
        {"missing", nullptr, 0, false},
        {"empty", "", 0, false},
        {"empty list", "{\"itemProgresses\":[]}", 0, false},
        {"no [{", "{\"itemProgresses\":{}}", 0, false},
        {"one record", "{\"itemProgresses\":[{\n    \"configId\": 2,\n    \"currentValue\": 1.0,\n    \"isUsed\": true\n}]}",
         1, false},
        {"missing field keeps default", "{\"itemProgresses\":[{\"configId\": 2},{\"configId\": 3}]}", 2, false},
        {"garbage", "\x01\x02 not json at all", 0, true},
        {"cut off", "{\"itemProgresses\":[{\n    \"configId\": 2,\n    \"curr", 0, true},
        {"wrong type", "{\"itemProgresses\":[{\"configId\": \"two\"}]}", 0, true},
        {"bit flip", "{\"itemProgresses\":[{\"configId\": 2,\"currentValue\": 1.0,\"isUsed\": trie}]}", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The folder is emptied so that a damaged file set aside by an earlier case does not
        // affect the name expected below, which ends in 1 for each case.
        for (const auto& e : std::filesystem::directory_iterator(folder.path))
            std::filesystem::remove(e.path(), ec);
        log.Clear();
        engine::Log::ForgetRepeats();  // several cases write the same damage line
        if (c.text) WriteText("ITEM_SAVE", c.text);
        const auto read = DataReader::ReadItemProgressFile("ITEM_SAVE");
        EXPECT_EQ(read.size(), c.records);
        EXPECT_EQ(log.Count("is damaged"), c.damaged ? 1 : 0);
        // A damaged file is moved, not copied, so it no longer exists under its own name. Without
        // a text there was no file to begin with.
        EXPECT_EQ(std::filesystem::exists(File("ITEM_SAVE")), c.text && !c.damaged);
        std::filesystem::path aside = File("ITEM_SAVE");
        aside += ".corrupt-1";
        EXPECT_EQ(std::filesystem::exists(aside), c.damaged) << "kept aside for a look";
    }
}

TEST_F(ShopSaveTest, ADamagedSaveStartsTheShopFromItsBaseValuesAndTouchesNothingElse) {
    // The text breaks off inside its last value, after item 2's amount of 1.0. That amount must
    // not be taken over, so item 2 stays locked.
    WriteText("ITEM_SAVE", "{\"itemProgresses\":[{\"configId\": 2,\"currentValue\": 1.0,\"isUsed\": tr");
    WriteText("other", "the player's other file");
    InitThreeInOrder();
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 1u) << "only the base-value skin";
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 1);
    EXPECT_EQ(log.Count("is damaged"), 1);
    EXPECT_EQ(ReadText("other"), "the player's other file");
}

TEST_F(ShopSaveTest, PreSelectionsAreRecomputedWhenTheirCountOrPageNoLongerFits) {
    // Two pages are built, so a usable file has two entries, each naming an existing page and an
    // item on it. One bad entry discards the whole list: with page 9 in it, page 0 loses its valid
    // choice of item 3 and goes back to item 2, its first locked one.
    struct Case {
        const char* name;
        const char* text;
        int expected;  // pre-selected item of page 0
    } cases[] = {
        {"kept", "{\"preSelectedItemDataList\":[{\"pageId\": 0,\"itemId\": 3},{\"pageId\": 1,\"itemId\": 5}]}", 3},
        {"two saved, three pages now", "{\"preSelectedItemDataList\":[{\"pageId\": 0,\"itemId\": 3}]}", 2},
        {"names no page", "{\"preSelectedItemDataList\":[{\"pageId\": 0,\"itemId\": 3},{\"pageId\": 9,\"itemId\": 5}]}", 2},
        {"item gone from page", "{\"preSelectedItemDataList\":[{\"pageId\": 0,\"itemId\": 42},{\"pageId\": 1,\"itemId\": 5}]}",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shop::ResetForTests();
        // Written after the reset and before Initialize, so that the shop meets this text as if
        // left by an earlier run.
        WriteText("PRESELECTED_ITEM_SAVE", c.text);
        Shop::Initialize(OneCategory({MakePage(0, false), MakePage(1, false)}),
                         ConfigLinks{{0, {Config(1, 1.0), Config(2), Config(3)}}, {1, {Config(4), Config(5)}}});
        ASSERT_NE(Shop::GetPreSelectedItem(0), nullptr);
        EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), c.expected);
        EXPECT_NE(Shop::GetPreSelectedItem(1), nullptr) << "every page keeps a pre-selection";
    }
}

// The child rewrites the save with states A and B alternately; the parent kills it at random
// moments and the file must then read as exactly A or B.
TEST_F(ShopSaveTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    std::vector<ItemProgress> a, b;
    for (int i = 0; i < 200; ++i) {
        // A holds whole amounts and B amounts ending in .5, so a mix of the two would match
        // neither text.
        a.push_back({i, double(i % 3), i == 4});
        b.push_back({i, double(i % 5) + 0.5, i == 7});
    }
    b.resize(150);  // lengths differ, so a torn file would show
    const std::string textA = DataReader::ToJson(a, "itemProgresses"), textB = DataReader::ToJson(b, "itemProgresses");
    // A complete file is there before the first round. Otherwise a child killed before its first
    // write would leave nothing, and neither text would match.
    ASSERT_TRUE(DataReader::WriteJsonListToFile(a, "itemProgresses", "ITEM_SAVE"));
    std::mt19937 rng(5);
    // Twelve rounds with waits between 0.5 and 20 ms; the fixed seed repeats the same waits,
    // though not the exact point at which the child is stopped.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it does not run on into the test framework. SIGKILL
        // cannot be caught, so no cleanup of its own can tidy up the file.
        if (child == 0) {
            for (int n = 0;; ++n)
                DataReader::WriteJsonListToFile(n % 2 ? a : b, "itemProgresses", "ITEM_SAVE");
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(500, 20000)(rng)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read, and leaves no
        // zombie process behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadText("ITEM_SAVE");
        EXPECT_TRUE(now == textA || now == textB) << "round " << round << ": " << now.size() << " bytes";
        // The file is also read through the normal reader, which must find the full record count
        // of whichever state survived: 200 for A, 150 for B.
        EXPECT_EQ(DataReader::ReadItemProgressFile("ITEM_SAVE").size(), now == textA ? 200u : 150u);
    }
}

}  // namespace
