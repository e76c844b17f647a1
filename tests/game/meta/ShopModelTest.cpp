// The shop model: building from configurations and saves, used items, pre-selection, unlocking,
// selection, payments through the answerers, formulas.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "ShopFixture.h"
#include "game/meta/DataReader.h"

using namespace drapa;
using shoptest::Config;
using shoptest::MakePage;

namespace {

// Each test builds a small shop by hand and drives it through the static Shop. Shop::Initialize
// takes a structure of categories and pages plus ConfigLinks, which maps a page number to its
// configurations; Config takes an id, a base value, a maximum and an enabled flag. The tests then
// unlock, select or pay, and read the outcome from the getters or from listeners they added. Shop
// keeps its state outside the fixture, so a test that builds several shops must reset it in
// between.
class ShopModelTest : public shoptest::ShopFixture {};

TEST_F(ShopModelTest, FirstRunInOrderPreSelectsTheFirstAndUnlockingMovesItOn) {
    // The second argument chooses how the next item is picked: false goes through the list in
    // order, true picks at random.
    const PagePtr page = MakePage(0, false);
    Shop::Initialize(OneCategory({page}), ConfigLinks{{0, {Config(1), Config(2), Config(3)}}});
    ASSERT_TRUE(Shop::IsInit);
    EXPECT_TRUE(Shop::GetUnlockedItems(0).empty());
    EXPECT_EQ(Shop::GetSelectedItem(0), nullptr);
    ASSERT_NE(Shop::GetPreSelectedItem(0), nullptr);
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 1);

    std::vector<std::pair<int, bool>> unlocked;
    Shop::itemUnlocked.Add([&](const ItemPtr& i, bool autoSelect) { unlocked.emplace_back(i->Id(), autoSelect); });
    // The flag is not used up by the unlock but passed on to the listeners, which is why the
    // recorded pair is {1, true}. With item 1 done, the pre-selection moves to item 2.
    Shop::UnlockPreSelectedItem(0, true);
    EXPECT_EQ(unlocked, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 2);
    Shop::UnlockPreSelectedItem(0, false);
    Shop::UnlockPreSelectedItem(0, false);
    EXPECT_EQ(Shop::GetPreSelectedItem(0), nullptr) << "every item unlocked";
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 3u);
}

TEST_F(ShopModelTest, AnItemUnlockedFromTheStartBecomesTheUsedOne) {
    // Items 2 and 3 both start at 1.0, which is enough to be unlocked. The first of them in list
    // order is put to use, and item 3 stays unlocked but unused.
    Shop::Initialize(OneCategory({MakePage(0)}), ConfigLinks{{0, {Config(1), Config(2, 1.0), Config(3, 1.0)}}});
    ASSERT_NE(Shop::GetSelectedItem(0), nullptr);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 2);
    EXPECT_FALSE(Shop::GetItems(0)[2]->IsUsed());
}

TEST_F(ShopModelTest, RandomPreSelectionIsALockedItemAndRepeatsWithTheSeed) {
    auto run = [&](int seed) {
        Shop::ResetForTests();
        std::error_code ec;
        // The saved pre-selection has to go as well as the state in memory, or a choice from the
        // previous run could be read back and the seed would not decide alone. With the error code
        // a missing file does not throw.
        std::filesystem::remove(File("PRESELECTED_ITEM_SAVE"), ec);
        engine::Random::Global().InitState(seed);
        Shop::Initialize(OneCategory({MakePage(0, true)}),
                         ConfigLinks{{0, {Config(1, 1.0), Config(2), Config(3), Config(4), Config(5)}}});
        std::vector<int> order;
        // The loop ends because an unlock takes an item to its maximum of 1, after which it cannot
        // be picked again. Item 1 starts there, so four of the five are visited.
        while (ItemPtr next = Shop::GetPreSelectedItem(0)) {
            EXPECT_FALSE(next->IsMaxedOut());
            order.push_back(next->Id());
            Shop::UnlockPreSelectedItem(0, false);
        }
        return order;
    };
    const std::vector<int> a = run(7), b = run(7);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), 4u);
    // Together with the size of 4, the equal sets show that no item came up twice and none was
    // left out.
    EXPECT_EQ(std::set<int>(a.begin(), a.end()), (std::set<int>{2, 3, 4, 5}));
    bool someSeedShuffles = false;
    // Four items have 24 possible orders, and one seed may happen to give the list order. Up to 19
    // seeds are tried, stopping at the first that gives another order.
    for (int seed = 1; seed < 20 && !someSeedShuffles; ++seed)
        someSeedShuffles = run(seed) != std::vector<int>{2, 3, 4, 5};
    EXPECT_TRUE(someSeedShuffles);
}

TEST_F(ShopModelTest, RandomPreSelectionLeavesTheSharedGeneratorAlone) {
    // The level's rolls come from the shared generator: the shop's choices must not shift them.
    Shop::ResetForTests();
    std::error_code ec;
    std::filesystem::remove(File("PRESELECTED_ITEM_SAVE"), ec);
    engine::Random::Global().InitState(3);
    // The state is taken after seeding and before the shop is built, so the comparison covers the
    // first pick in Initialize as well as those made after each unlock.
    const engine::Random::State before = engine::Random::Global().GetState();
    Shop::Initialize(OneCategory({MakePage(0, true)}),
                     ConfigLinks{{0, {Config(1, 1.0), Config(2), Config(3), Config(4), Config(5)}}});
    while (Shop::GetPreSelectedItem(0)) Shop::UnlockPreSelectedItem(0, false);
    EXPECT_TRUE(engine::Random::Global().GetState() == before);
}

TEST_F(ShopModelTest, AProgressItemStaysPreSelectedUntilItsMaximum) {
    // Item 1 runs from 0 to a maximum of 3, so it takes three unlocks: after two it is still the
    // next item, and the third hands over to item 2.
    Shop::Initialize(OneCategory({MakePage(0, false)}), ConfigLinks{{0, {Config(1, 0.0, 3.0), Config(2)}}});
    std::vector<bool> stillLocked;
    // Listeners hear of partial unlocks too, and are called once the amount has been raised: the
    // third call already sees the item at its maximum.
    Shop::itemUnlocked.Add([&](const ItemPtr& i, bool) { stillLocked.push_back(!i->IsMaxedOut()); });
    Shop::UnlockPreSelectedItem(0, false);
    Shop::UnlockPreSelectedItem(0, false);
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 1);
    Shop::UnlockPreSelectedItem(0, false);
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 2);
    EXPECT_EQ(stillLocked, (std::vector<bool>{true, true, false}));
}

TEST_F(ShopModelTest, SelectItemClearsTheUsedFlagInEveryOtherCategory) {
    ShopStructure s;
    for (int c = 0; c < 2; ++c) {
        Category cat;
        cat.name = "C" + std::to_string(c);
        cat.pages = {MakePage(c)};
        s.categories.push_back(cat);
    }
    // Items and pre-selections are looked up by page, selected items by category. Here both
    // numbers agree, as category c holds page c. Items 1 and 3 start out used, each in its own
    // category.
    Shop::Initialize(s, ConfigLinks{{0, {Config(1, 1.0), Config(2, 1.0)}}, {1, {Config(3, 1.0)}}});
    EXPECT_TRUE(Shop::GetSelectedItem(1)->IsUsed());
    Shop::SelectItem(Shop::GetItems(0)[1]);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 2);
    // One item is in use across the whole shop, so category 1 is left with none and answers null.
    EXPECT_EQ(Shop::GetSelectedItem(1), nullptr);
}

TEST_F(ShopModelTest, OfTwoUsedItemsInOneCategoryTheEarlierPageWins) {
    const PagePtr a = MakePage(0), b = MakePage(1);
    // The save is written before Initialize, which reads it. It marks items 2 and 3 as used
    // although their configurations start locked, so the conflict comes from the file alone.
    DataReader::WriteJsonListToFile(std::vector<ItemProgress>{{1, 1.0, false}, {2, 1.0, true}, {3, 1.0, true}},
                                    "itemProgresses", "ITEM_SAVE");
    Shop::Initialize(OneCategory({a, b}), ConfigLinks{{0, {Config(1), Config(2)}}, {1, {Config(3)}}});
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 2);
    EXPECT_FALSE(Shop::GetItems(1)[0]->IsUsed());
}

TEST_F(ShopModelTest, ADisabledConfigurationIsNeverListedNorSaved) {
    // Item 3 is the sole entry of page 1 and is disabled, so that page has nothing to show and is
    // dropped, while page 0 merely loses item 2.
    Shop::Initialize(OneCategory({MakePage(0), MakePage(1)}),
                     ConfigLinks{{0, {Config(1), Config(2, 0.0, 1.0, false)}}, {1, {Config(3, 0.0, 1.0, false)}}});
    ASSERT_EQ(Shop::GetItems(0).size(), 1u);
    EXPECT_EQ(Shop::GetCategory(0)->pages.size(), 1u) << "a page left empty goes";
    Shop::SaveProgression();
    const auto saved = DataReader::ReadItemProgressFile("ITEM_SAVE");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].configId, 1);
}

TEST_F(ShopModelTest, AConfigurationOnTwoPagesIsListedOnceOnTheFirst) {
    // Item 2 is linked to both pages. Page 0 comes first and keeps it, which leaves page 1 with
    // item 3 only.
    Shop::Initialize(OneCategory({MakePage(0), MakePage(1)}),
                     ConfigLinks{{0, {Config(1), Config(2)}}, {1, {Config(2), Config(3)}}});
    EXPECT_EQ(Shop::GetItems(0).size(), 2u);
    ASSERT_EQ(Shop::GetItems(1).size(), 1u);
    EXPECT_EQ(Shop::GetItems(1)[0]->Id(), 3);
}

TEST_F(ShopModelTest, BeforeInitialisationEveryAccessLogsTheErrorAndFindsNothing) {
    // The log writes a repeated line again only as a count: each access must still say it.
    EXPECT_EQ(Shop::GetPreSelectedItem(0), nullptr);
    EXPECT_EQ(log.Count(Shop::kNotInitialized), 1);
    engine::Log::ForgetRepeats();
    EXPECT_TRUE(Shop::GetItems(0).empty());
    EXPECT_EQ(log.Count(Shop::kNotInitialized), 2);
    engine::Log::ForgetRepeats();
    Shop::UnlockPreSelectedItem(0, true);
    // The bound is a minimum, so the test holds whether an unlock reports the error once or
    // several times.
    EXPECT_GE(log.Count(Shop::kNotInitialized), 3);
}

TEST_F(ShopModelTest, PayAndRewardSucceedOnlyWhenTheLastAnswerIsYes) {
    Shop::Initialize(OneCategory({MakePage(0)}), ConfigLinks{{0, {Config(1)}}});
    const PagePtr page = Shop::GetCategory(0)->pages[0];
    int paid = 0, rewarded = 0;
    Shop::paymentSucceeded.Add([&](const PagePtr&) { ++paid; });
    Shop::rewardSucceeded.Add([&](const PagePtr&) { ++rewarded; });
    // With no answerer added, the amount is -1, which a caller can tell from a real balance of 0.
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), -1.0);
    Shop::Pay(page, 100);
    Shop::Reward(page, 100);
    EXPECT_EQ(paid + rewarded, 0) << "nobody answers";
    double asked = 0;
    const auto yes = Shop::askToPay.Add([&](PaymentType, double q) {
        asked = q;
        return true;
    });
    Shop::Pay(page, 450);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(asked, 450);
    // Both answerers are now registered, first the yes and then the no. The later answer decides,
    // so the count of payments stays at 1.
    Shop::askToPay.Add([](PaymentType, double) { return false; });
    Shop::Pay(page, 450);
    EXPECT_EQ(paid, 1) << "the last answer counts";
    Shop::askToPay.Clear();
    Shop::askToReward.Add([](RewardType, double) { return true; });
    // Rewards go through their own answerer: this succeeds although askToPay has just been
    // cleared.
    Shop::Reward(page, 1);
    EXPECT_EQ(rewarded, 1);
    Shop::askForCurrency.Add([](PaymentType) { return 1234.0; });
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), 1234.0);
    (void)yes;
}

TEST(ShopFormula, PricesFollowTheFormulaAndUnreadableOnesAreZero) {
    // With x = 2, "150*x + 150" gives 300 + 150 = 450, and "x % 3" with x = 7 leaves 1. A dangling
    // operator, a function name and a division by zero give 0, not an error or infinity.
    struct Case {
        const char* equation;
        int x;
        double value;
    } cases[] = {
        {"150*x + 150", 0, 150}, {"150*x + 150", 1, 300}, {"150*x + 150", 2, 450}, {"100", 5, 100},
        {"(x+1)*(x+1)*10", 3, 160}, {"x % 3", 7, 1},  {"150*x +", 2, 0},        {"sin(x)", 1, 0},
        {"x / 0", 1, 0},           {"", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Page::GetValue(c.equation, c.x), c.value) << c.equation << " x=" << c.x;
}

}  // namespace
