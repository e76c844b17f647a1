// The panels that unlock a page's next item in other ways than the diamond sale: the skin progress
// bar (from its stored value by the configured step, "领取" or the video, a new bar after a full
// one) and the page purchase panel (an animation over random locked tiles, or an unlock at once);
// their prices in short form, the shop timer, the grid's square cells and the second preference
// file.
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/meta/BinaryPrefs.h"
#include "game/meta/DynamicGridLayout.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/ShopItemProgression.h"
#include "game/meta/ShopPayment.h"
#include "game/meta/ShortNumber.h"
#include "game/meta/Timer.h"
#include "platform/PreLoader.h"
#include "tests/game/meta/ShopFixture.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {
namespace {

// Covers the helpers first and then the panels built on them. The number format, the timer and the
// cell size are called directly with plain values. The panel tests share PanelsTest, which resets
// the static Shop, the loaded configuration and the preference store around each test; they create
// a shop with MakeShop, wire a panel by hand and then step the test world so that its animations
// run. The shop has to exist before a panel is shown or told of a page, since the panel takes its
// next item and its counts from there.
TEST(ShortNumber, TheShortFormOfAmounts) {
    const std::pair<double, const char*> cases[] = {
        {0.5, "0"},       {-3, "0"},         {1, "1"},          {999, "999"},         {999.4, "999"},
        {1000, "1.00k"},  {12345, "12.3k"},  {123456, "123k"},  {1234567, "1.23m"},   {1e9, "1.00b"},
        {1e12, "1.00t"},  {1e15, "1.00q"},   {1e18, "1.00Q"},   {1.0 / 0.0, "Inf"},
    };
    // Amounts below 1, negative ones included, show as "0", and 999.4 loses its fraction. From
    // 1000 on three digits are kept: 12345 / 1000 = 12.345 becomes "12.3k", and 123456 becomes
    // "123k".
    for (const auto& [amount, text] : cases) EXPECT_EQ(ToShortString(amount), text) << amount;
    EXPECT_EQ(ToShortString(1e200), "1.00e+200") << "past the last suffix, never past the list";
}

TEST(ShopTimer, TicksAtItsRateAndStopsOnceWhenItRunsOut) {
    Timer t(0.9f, 0.25f, false);
    int ticks = 0, stops = 0;
    t.Ticked.Add([&] { ++ticks; });
    t.Stopped.Add([&] { ++stops; });
    t.Start();
    // 100 steps of 0.02 s make 2 s, well past the 0.9 s duration. The fourth tick would fall at
    // 1.0 s, after the end, and the steps that follow must neither tick nor stop the timer again.
    for (int i = 0; i < 100; ++i) t.Advance(0.02f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ticks, 3) << "past 0.25, 0.5 and 0.75 s";
    EXPECT_FALSE(t.IsRunning());
    Timer every(0.1f, 0.0f, false);
    int frames = 0;
    every.Ticked.Add([&] { ++frames; });
    every.Start(0.5f);  // a positive duration replaces the stored one
    // 0.125 is exact in binary, so 0.5 / 0.125 gives exactly four frames with no rounding. The
    // fourth both ticks and ends the run, and the other 16 steps do nothing.
    for (int i = 0; i < 20; ++i) every.Advance(0.125f);
    EXPECT_EQ(frames, 4) << "tick rate 0: every frame while it runs";
    Timer none(0.0f, 0.0f, false);
    int stopped = 0;
    none.Stopped.Add([&] { ++stopped; });
    none.Start();
    EXPECT_EQ(stopped, 1) << "no duration: stops at once";
    // Dispose removes the listeners, so the Start and Stop after it leave the count at 1.
    none.Dispose();
    none.Start(1.0f);
    none.Stop();
    EXPECT_EQ(stopped, 1) << "disposed: no listeners left";
}

TEST(ShopGrid, CellsAreTheLargestSquaresTheContainerHolds) {
    engine::ui::GridLayoutGroup g;
    g.padding.left = g.padding.right = 60;
    g.padding.top = g.padding.bottom = 20;
    g.spacing = {28.0f, 28.0f};
    // The arguments are width, height, grid, rows and columns. Across, (1080 - 120 - 3 x 28) / 4 =
    // 219; down, (800 - 40 - 2 x 28) / 3 is about 234.7. The smaller one is the side of the
    // square.
    EXPECT_FLOAT_EQ(DynamicGridLayout::CellSide(1080, 800, g, 3, 4), 219.0f) << "width bound";
    EXPECT_FLOAT_EQ(DynamicGridLayout::CellSide(1080, 400, g, 3, 4), (400.0f - 40 - 56) / 3) << "height bound";
    // The padding alone is wider than the container, so the space left is negative and the side is
    // held at 0.
    EXPECT_FLOAT_EQ(DynamicGridLayout::CellSide(10, 10, g, 3, 3), 0.0f);
}

class PanelsTest : public HudFixture {
protected:
    PanelsTest() {
        Shop::ResetForTests();
        engine::Application::SetPersistentDataPath(folder.path.string());
        // The store is closed after the data path has moved to the temporary folder, so that the
        // next access opens the file there and does not go on with values from an earlier test.
        BinaryPrefs::Close();
        PreLoader::ResetConfigs();
        RegisterMetaTypes();
        // A fixed seed makes the random pre-selections repeat from run to run.
        engine::Random::Global().InitState(7);
    }
    ~PanelsTest() override {
        // This body runs before the members are destroyed, so the store is closed while its
        // temporary folder still exists.
        BinaryPrefs::Close();
        Shop::ResetForTests();
        PreLoader::ResetConfigs();
    }
    // One page of `count` skins, the first owned and worn.
    void MakeShop(int count, bool unlockRandomly) {
        // The page is kept in the member because tests change its payment, reward and message
        // settings after the shop is built, and pass it to NotifyPageChanged. Its number 0 must
        // match the key of the ConfigLinks below.
        page = shoptest::MakePage(0, unlockRandomly);
        std::vector<ItemConfig> configs;
        for (int i = 1; i <= count; ++i) configs.push_back(shoptest::Config(i, i == 1 ? 1.0 : 0.0));
        ShopStructure s;
        Category c;
        c.name = "小球";
        c.pages = {page};
        s.categories.push_back(c);
        Shop::Initialize(s, ConfigLinks{{0, configs}});
    }
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        auto* r = engine::ui::RectTransform::Create(name, parent->GetComponent<engine::ui::RectTransform>());
        return r->gameObject();
    }
    ShopItemProgression* MakeProgression() {
        engine::GameObject* go = Stretch("Progression")->gameObject();
        // The panel is wired while inactive and returned that way; TryAndShow is what opens it.
        go->SetActive(false);
        auto* p = go->AddComponent<ShopItemProgression>();
        // Opening takes no time, so the frames counted in the tests go to the bar and the buttons.
        p->openDuration = 0.0f;
        p->RVButton = Child(go, "RV");
        p->ContinueButton = Child(go, "Continue");
        p->ContinueText = Child(go, "ContinueText")->AddComponent<engine::ui::Text>();
        p->PercentageText = Child(go, "Percent")->AddComponent<engine::ui::Text>();
        p->FillImage = Child(go, "Fill")->AddComponent<engine::ui::Image>();
        p->SkinImage = Child(go, "Skin")->AddComponent<engine::ui::Image>();
        return p;
    }
    shoptest::TempFolder folder;
    PagePtr page;
};

// One run of the bar. The stored value may pass 1 while the shown percentage stops at 100: 0.9 +
// 0.5 is stored as 1.4. A stored value of 1 or more counts as a finished bar, so the next run
// starts from zero: 1.4 with a step of 0.25 stores 0.25.
struct BarCase {
    const char* name;
    float stored;
    float gain;
    bool withVideo;
    float storedAfter;
    int shownPercent;
    const char* label;
    bool videoButton;
};

class ProgressionTest : public PanelsTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressionTest, TheBarRunsFromTheStoredValueByTheStep) {
    const BarCase& c = GetParam();
    MakeShop(3, false);
    PreLoader::ShopConfig.UnlockPercentages = {c.gain};
    PreLoader::ShopConfig.UnlockWithRV = c.withVideo;
    ShopItemProgression::SetCurrentProggression(c.stored);
    ShopItemProgression* panel = MakeProgression();
    int completed = 0;
    // The item is fetched before the panel opens, because collecting it moves the pre-selection on
    // to the next one.
    const ItemPtr next = Shop::GetPreSelectedItem(0);
    panel->TryAndShow([&] { ++completed; });
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->SkinImage.Get()->sprite, next->Icon());
    // The new value is stored as the panel opens, before a single frame of the animation has run.
    EXPECT_FLOAT_EQ(ShopItemProgression::CurrentProggression(), c.storedAfter);
    tw.Step();
    EXPECT_FALSE(panel->ContinueButton.Get()->activeSelf()) << "no way on while the bar fills";
    tw.Step(FramesFor(1.2f));
    EXPECT_EQ(panel->CurrentPercentage(), c.shownPercent);
    EXPECT_EQ(panel->PercentageText.Get()->text, std::to_string(c.shownPercent) + "%");
    EXPECT_EQ(panel->RVButton.Get()->activeSelf(), c.videoButton);
    if (c.videoButton) {
        EXPECT_FALSE(panel->ContinueButton.Get()->activeSelf()) << "continue comes 2 s after the video button";
        tw.Step(FramesFor(2.1f));
    }
    EXPECT_TRUE(panel->ContinueButton.Get()->activeSelf());
    EXPECT_EQ(panel->ContinueText.Get()->text, c.label);
    panel->ContinueClick();
    EXPECT_EQ(completed, 1);
    // Continue hands the skin over only when the bar is full and no video is asked for. With the
    // video option on, leaving by Continue keeps even a full bar's skin locked.
    const bool free = c.storedAfter >= 1.0f && !c.withVideo;
    EXPECT_EQ(next->IsMaxedOut(), free);
    EXPECT_EQ(next->IsUsed(), free);
    EXPECT_FALSE(panel->IsOpen());
}

// The case names become part of the test names, so they are limited to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressionTest,
    ::testing::Values(BarCase{"fills_and_collects", 0.9f, 0.5f, false, 1.4f, 100, ShopItemProgression::kCollectText, false},
                      BarCase{"half_way", 0.0f, 0.5f, false, 0.5f, 50, ShopItemProgression::kContinueText, false},
                      BarCase{"a_full_bar_starts_again", 1.4f, 0.25f, false, 0.25f, 25,
                              ShopItemProgression::kContinueText, false},
                      BarCase{"full_with_video", 0.9f, 0.5f, true, 1.4f, 100, ShopItemProgression::kContinueText, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelsTest, TheVideoHandsTheSkinOverAndTheGainFollowsTheSkinsOwned) {
    MakeShop(4, false);
    PreLoader::ShopConfig.UnlockPercentages = {0.6f, 0.3f};
    PreLoader::ShopConfig.UnlockWithRV = true;
    ShopItemProgression* panel = MakeProgression();
    int completed = 0;
    ShopItemProgression::SetCurrentProggression(0.5f);
    const ItemPtr next = Shop::GetPreSelectedItem(0);
    panel->TryAndShow([&] { ++completed; });
    EXPECT_FLOAT_EQ(ShopItemProgression::CurrentProggression(), 1.1f) << "one skin owned: the first step";
    tw.Step(FramesFor(1.2f));
    // Taking the video does what collecting does: it unlocks the skin, wears it and calls the
    // completion callback, with no click on Continue.
    panel->RVClick();  // the facade grants at once
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(next->IsMaxedOut());
    EXPECT_TRUE(next->IsUsed());
    // Two skins owned now, and more than the list has later: the last step.
    panel->TryAndShow([&] { ++completed; });
    // The stored 1.1 was a full bar, so counting begins again at zero and the 0.3 step is the
    // whole new value.
    EXPECT_FLOAT_EQ(ShopItemProgression::CurrentProggression(), 0.3f);
    // The stored bar outlives the store being closed (the next run).
    BinaryPrefs::Close();
    EXPECT_FLOAT_EQ(ShopItemProgression::CurrentProggression(), 0.3f);
    EXPECT_TRUE(shoptest::fs::exists(folder.path / std::string(BinaryPrefs::kFileName)));
}

TEST_F(PanelsTest, WithEverySkinOwnedThePanelStaysShutAndGoesOnAtOnce) {
    MakeShop(1, false);
    ShopItemProgression* panel = MakeProgression();
    int completed = 0;
    // With no item to offer, the callback still has to run, or a caller waiting for it would never
    // go on.
    panel->TryAndShow([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(panel->IsOpen());
}

class PaymentTest : public PanelsTest {
protected:
    ShopPayment* MakePayment() {
        engine::GameObject* go = Stretch("Payment")->gameObject();
        auto* p = go->AddComponent<ShopPayment>();
        // One second with a tick each 0.1 s; the tests step 1.1 s to be just past the end.
        p->shopPurchaseData.duration = 1.0f;
        p->shopPurchaseData.tickRateCurve = engine::AnimationCurve::Constant(0.1f);
        auto* pay = Child(go, "Pay")->AddComponent<ButtonPayment>();
        pay->button = pay->gameObject()->AddComponent<engine::ui::Button>();
        pay->cost = Child(pay->gameObject(), "Cost")->AddComponent<engine::ui::Text>();
        p->paymentButton = pay;
        auto* msg = Child(go, "Message")->AddComponent<MessageViewer>();
        msg->text = msg->gameObject()->AddComponent<engine::ui::Text>();
        msg->layoutElement = msg->gameObject()->AddComponent<engine::ui::LayoutElement>();
        msg->layoutElement.Get()->preferredWidth = 1000.0f;
        p->message = msg;
        // The new components get a first frame, fully wired, before a test sends the page change.
        tw.Step();
        return p;
    }
    // The balance is a constant and payment is always granted, so buying does not lower it and a
    // test can buy several times in a row. The balance decides whether the button can be pressed.
    void AnswerWith(double balance) {
        Shop::askForCurrency.Add([balance](PaymentType) { return balance; });
        Shop::askToPay.Add([](PaymentType, double) { return true; });
        Shop::askForInteractivityUpdate.Add([this](bool on) { interactivity.push_back(on); });
    }
    std::vector<bool> interactivity;
};

TEST_F(PaymentTest, ThePriceFollowsThePagesFormulaAndTheMessageMakesRoomForTheButtons) {
    MakeShop(4, true);
    // The page's settings are made before NotifyPageChanged, the call on which the panel takes
    // them up. Payment and reward are both on, so two buttons take their width from the message.
    page->payment.usePayment = true;
    page->reward.useReward = true;
    page->message.useMessage = true;
    page->message.text = "再买一个";
    Shop::GetItems(0)[1]->SetAmount(1.0);  // two bought
    AnswerWith(449.0);
    ShopPayment* panel = MakePayment();
    Shop::NotifyPageChanged(page, Shop::GetCategory(0));
    EXPECT_EQ(panel->boughtItems, 2);
    EXPECT_EQ(panel->unlockedItems, 2);
    ButtonPayment* pay = panel->paymentButton.Get();
    EXPECT_DOUBLE_EQ(pay->currentPrice, 450.0);
    EXPECT_EQ(pay->cost.Get()->text, "450");
    EXPECT_FALSE(pay->button.Get()->interactable) << "449 does not buy 450";
    EXPECT_FLOAT_EQ(panel->message.Get()->layoutElement.Get()->preferredWidth, 300.0f) << "1000 - 2 x 350";
    EXPECT_EQ(panel->message.Get()->text.Get()->text, "再买一个");
}

TEST_F(PaymentTest, ARandomPageAnimatesBeforeTheUnlockAndTheLastLockedItemGoesAtOnce) {
    MakeShop(4, true);
    page->payment.usePayment = true;
    AnswerWith(1e9);
    ShopPayment* panel = MakePayment();
    Shop::NotifyPageChanged(page, Shop::GetCategory(0));
    ASSERT_TRUE(panel->paymentButton.Get()->button.Get()->interactable);
    const ItemPtr next = Shop::GetPreSelectedItem(0);
    panel->paymentButton.Get()->Pay();
    EXPECT_TRUE(panel->IsAnimating()) << "three locked on a random page";
    EXPECT_EQ(interactivity, std::vector<bool>{false});
    EXPECT_FALSE(next->IsMaxedOut());
    tw.Step(FramesFor(1.1f));
    EXPECT_FALSE(panel->IsAnimating());
    // The skin unlocked is the one that was pre-selected before the animation began, so the tiles
    // it passes over do not decide the outcome.
    EXPECT_TRUE(next->IsMaxedOut());
    EXPECT_EQ(interactivity, (std::vector<bool>{false, true}));
    // A pause ends the animation at once.
    panel->paymentButton.Get()->Pay();
    ASSERT_TRUE(panel->IsAnimating());
    panel->OnApplicationPause(true);
    EXPECT_FALSE(panel->IsAnimating());
    // The skin owned from the start and two bought ones: the pause cut the animation short, but
    // the paid unlock was still carried out.
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 3u);
    // One locked item left: no animation.
    panel->paymentButton.Get()->Pay();
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 4u);
    // With nothing left to sell, the label replaces the price and the button is disabled, although
    // the balance would cover any price here.
    EXPECT_EQ(panel->paymentButton.Get()->cost.Get()->text, panel->paymentButton.Get()->allUnlockPaymentText);
    EXPECT_FALSE(panel->paymentButton.Get()->button.Get()->interactable);
}

TEST_F(PaymentTest, AnInOrderPageUnlocksAtOnce) {
    MakeShop(4, false);
    page->payment.usePayment = true;
    AnswerWith(1e9);
    ShopPayment* panel = MakePayment();
    Shop::NotifyPageChanged(page, Shop::GetCategory(0));
    panel->paymentButton.Get()->Pay();
    // Three items are locked here as well, so it is the page's random flag, not the count alone,
    // that brings the animation.
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_TRUE(Shop::GetItems(0)[1]->IsMaxedOut());
}

}  // namespace
}  // namespace drapa
