// The start screen's between-level popups: which one opens (the offline gift first, then after a
// played level the extra balls at 3, 8, 13, ... and the free skin at 5, 10, 15, ... when its video is
// ready and the shop has a pre-selected skin), and what each gives.
#include <string>

#include "GameFixture.h"
#include "engine/core/World.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/meta/LocalTimeText.h"
#include "game/meta/OfflinePanel.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopPreviewItem.h"
#include "game/meta/UpgradeManager.h"
#include "game/ui/AddBallsRV.h"
#include "game/ui/OrboFreeSkinPanel.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/StartOfferLinks.h"
#include "game/ui/StartPopupChoice.h"
#include "game/ui/UIParent.h"
#include "platform/OrboManager.h"

namespace drapa::app {
namespace {

TEST(StartPopupChoice, FirstMatchWins) {
    struct Case {
        int level;
        long long gift;
        bool played, giftReady, skinReady, preSelected;
        StartPopup expected;
    };
    const Case cases[] = {
        {8, 0, true, true, true, true, StartPopup::ExtraBalls},
        {3, 0, true, true, false, false, StartPopup::ExtraBalls},
        {8, 0, true, false, true, true, StartPopup::None},       // its video not ready
        {8, 0, false, true, true, true, StartPopup::None},       // no level played since the last look
        {8, 50, true, true, true, true, StartPopup::OfflineGift},  // the gift goes first
        {8, 50, false, false, false, false, StartPopup::OfflineGift},
        {10, 0, true, false, true, true, StartPopup::FreeSkin},
        {10, 0, true, false, true, false, StartPopup::None},     // nothing pre-selected in the shop
        {10, 0, true, false, false, true, StartPopup::None},
        {7, 0, true, true, true, true, StartPopup::None},
        {0, 0, true, true, true, true, StartPopup::None},        // 0 + 2 is no offer level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartPopupInputs in;
        in.level = c.level;
        in.offlineGift = c.gift;
        in.levelPlayed = c.played;
        in.giftVideoReady = c.giftReady;
        in.skinVideoReady = c.skinReady;
        in.hasPreSelectedSkin = c.preSelected;
        EXPECT_EQ(ChooseStartPopup(in), c.expected);
    }
}

class StartOffers : public GameFixture {
protected:
    // Boots at `level`, plays it (won or lost) and comes back to the start screen.
    void PlayInto(int level, bool win, const std::string& ads = "{}") {
        AppOptions o;
        o.level = level;
        o.ads = AdsFile(ads);
        Boot(o);
        WireShop();
        TouchRoad();
        if (win) {
            Win();
            ASSERT_TRUE(Tap("继续"));
        } else {
            Lose();
            ASSERT_TRUE(Tap("再来一次"));
        }
        ASSERT_TRUE(ReachStart());
        WatchAd();
        Frames(2);
    }
    void WireShop() {
        FreeSkinLink::GetPreSelected = [this]() -> std::optional<PreSelectedSkin> {
            if (!preSelected) return std::nullopt;
            return PreSelectedSkin{"星空", nullptr};
        };
        FreeSkinLink::UnlockAndWear = [this] {
            ++unlocked;
            return true;
        };
        OfflineGiftLink::CheckOfflineGift = [this] { return std::exchange(offlineGift, 0); };
        OfflineGiftLink::ShowPanel = [this](long long gift) { shownGift = gift; };
    }
    static bool ScreenShowsText(const std::string& text) {
        for (engine::ui::Text* t : engine::World::Current().FindObjectsOfType<engine::ui::Text>())
            if (t->isActiveAndEnabled() && t->text == text) return true;
        return false;
    }
    static StartPopup Shown() { return Panel<StartPanel>()->LastPopup(); }
    static bool ExtraBallsShown() { return IsShown(Panel<StartPanel>()->extraBallPanel); }
    static bool FreeSkinShown() { return IsShown(Panel<StartPanel>()->freeSkinPanel); }

    bool preSelected = true;
    long long offlineGift = 0;
    long long shownGift = 0;
    int unlocked = 0;
};

TEST_F(StartOffers, ExtraBallsAfterPlayingIntoLevelEight) {
    PlayInto(7, true);
    EXPECT_EQ(Levels().Level(), 8);
    EXPECT_EQ(Shown(), StartPopup::ExtraBalls);
    EXPECT_TRUE(ExtraBallsShown());
    EXPECT_FALSE(FreeSkinShown());
    // A touch while the popup is up is the popup's.
    TapAt({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f});
    EXPECT_TRUE(Levels().IsNotPlaying());
}

TEST_F(StartOffers, AnOfferCoversTheUpgradeButtons) {
    PlayInto(7, true);
    ASSERT_TRUE(ExtraBallsShown());
    EXPECT_FALSE(HasButton("更多小球")) << "drawn over the popup's dim, they took its taps";
    Seconds(2.1f);
    ASSERT_TRUE(Tap("不了"));
    EXPECT_TRUE(HasButton("更多小球")) << "the upgrade buttons wait with the start screen";
}

// The upgrade buttons wait with the start screen on a canvas of their own: the shop and the skin
// progress panel must cover them, or they draw over those screens' buttons and take their taps.
TEST_F(StartOffers, TheShopAndTheSkinProgressCoverTheUpgradeButtons) {
    Boot();
    ASSERT_TRUE(HasButton("更多小球"));
    ASSERT_TRUE(Tap("皮肤"));
    Seconds(0.5f);
    EXPECT_FALSE(HasButton("更多小球"));
    EXPECT_TRUE(HasButton("随机解锁"));
    EXPECT_TRUE(HasButton("领 ◆ 1000 钻石")) << "the video button says what it pays";
    Back();
    Seconds(0.5f);
    TouchRoad();
    Win();
    ASSERT_TRUE(Tap("继续"));
    ASSERT_TRUE(StepUntil([] { return IsOpen<ShopItemProgression>(); }, 300));
    WatchAd();
    Seconds(0.5f);
    EXPECT_FALSE(HasButton("更多小球"));
}

TEST_F(StartOffers, ExtraBallsAgainAfterLosingLevelEight) {
    PlayInto(8, false);
    EXPECT_EQ(Shown(), StartPopup::ExtraBalls);
}

TEST_F(StartOffers, FreeSkinAtLevelTenOnlyWithAPreSelectedSkinAndItsVideo) {
    struct Case {
        const char* name;
        bool preSelected;
        const char* ads;
        StartPopup expected;
    };
    const Case cases[] = {
        {"both", true, "{}", StartPopup::FreeSkin},
        {"nothing pre-selected", false, "{}", StartPopup::None},
        {"video not ready", true, R"({"positions": {"skin_mfzs": {"fill": 0}}})", StartPopup::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preSelected = c.preSelected;
        PlayInto(9, true, c.ads);
        EXPECT_EQ(Levels().Level(), 10);
        EXPECT_EQ(Shown(), c.expected);
        EXPECT_EQ(FreeSkinShown(), c.expected == StartPopup::FreeSkin);
        app.reset();
    }
}

TEST_F(StartOffers, TheFreeSkinIsTheShopsPreSelectedSkinUnlockedAndWorn) {
    AppOptions o;
    o.level = 9;
    Boot(o);
    ASSERT_TRUE(Shop::IsInit);
    const ItemPtr offered = Shop::GetPreSelectedItem(0);
    ASSERT_TRUE(offered) << "a fresh shop has a skin pre-selected";
    TouchRoad();
    Win();
    ASSERT_TRUE(Tap("继续"));
    ASSERT_TRUE(ReachStart());
    WatchAd();
    ASSERT_TRUE(FreeSkinShown());
    Seconds(0.5f);
    EXPECT_TRUE(ScreenShowsText(offered->Name())) << "the popup names the skin";
    // Its 3D block in the offered skin's own colours, on the stage behind the card's window.
    auto* popup = Panel<StartPanel>()->freeSkinPanel->GetComponent<OrboFreeSkinPanel>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->tempObj) << "the preview copy";
    EXPECT_TRUE(popup->previewStage && popup->previewStage->activeInHierarchy());
    auto* block = popup->tempObj->GetComponentInChildren<ShopPreviewItem>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->ShownItem(), offered);
    EXPECT_EQ(block->ballList.size(), size_t(ShopPreviewItem::kColumns * ShopPreviewItem::kRows));
    ASSERT_TRUE(Tap("免费解锁"));
    WatchAd();
    Frames(3);
    EXPECT_FALSE(FreeSkinShown());
    EXPECT_FALSE(popup->tempObj) << "the copy goes with the popup";
    EXPECT_FALSE(popup->previewStage->activeSelf()) << "and so does its stage";
    EXPECT_TRUE(offered->IsMaxedOut()) << "unlocked";
    EXPECT_EQ(Shop::GetSelectedItem(0), offered) << "the player wears it";
}

TEST_F(StartOffers, NoPopupBeforeAnyLevelWasPlayed) {
    AppOptions o;
    o.level = 8;
    Boot(o);
    EXPECT_EQ(Shown(), StartPopup::None);
    EXPECT_FALSE(ExtraBallsShown());
}

TEST_F(StartOffers, ComingBackWithoutPlayingShowsNoPopup) {
    PlayInto(7, true);
    ASSERT_TRUE(ExtraBallsShown());
    Seconds(2.1f);
    ASSERT_TRUE(Tap("不了")) << "the decline button shows after 2 s";
    EXPECT_TRUE(Levels().IsNotPlaying()) << "the tap that closed the popup started nothing";
    // The shop hides the main UI and shows it again.
    UIParent::Instance()->Hide();
    Frames(2);
    UIParent::Instance()->Show();
    Frames(2);
    EXPECT_EQ(Shown(), StartPopup::None);
    EXPECT_FALSE(ExtraBallsShown());
}

TEST_F(StartOffers, TheOfflineGiftGoesFirstAndTheOffersWaitForTheNextPass) {
    offlineGift = 345;
    PlayInto(7, true);
    EXPECT_EQ(Shown(), StartPopup::OfflineGift);
    EXPECT_EQ(shownGift, 345);
    EXPECT_FALSE(ExtraBallsShown());
    // The played level still counts on the next pass.
    UIParent::Instance()->Hide();
    Frames(2);
    UIParent::Instance()->Show();
    Frames(2);
    EXPECT_EQ(Shown(), StartPopup::ExtraBalls);
}

TEST_F(StartOffers, DecliningIsPossibleOnlyTwoSecondsAfterThePopupOpens) {
    PlayInto(7, true, R"({"positions": {"game_win": {"fill": 0}}})");
    ASSERT_TRUE(ExtraBallsShown());
    Seconds(1.5f);
    EXPECT_FALSE(HasButton("不了"));
    Seconds(0.6f);
    EXPECT_TRUE(HasButton("不了"));
}

TEST_F(StartOffers, TheMoreBallsButtonReadsFourColumnsOfTheStartLength) {
    Boot();
    DrapaBehaviour* d = Drapa();
    ASSERT_NE(d, nullptr);
    AddBallsRV* button = engine::World::Current().FindObjectOfType<AddBallsRV>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->CountText(10), "+ 40 球");
    EXPECT_TRUE(HasButton("+ " + std::to_string(4 * d->StartLength) + " 球"));
}

// The real economy behind the link: the gift of ten minutes away is offered once, by the start
// screen, on the first showing of the run, and the offers of a played level wait behind it.
TEST_F(StartOffers, TheRunsOfflineGiftIsOfferedOnceByTheStartScreen) {
    AppOptions o;
    o.level = 7;
    Boot(o);
    engine::PreferenceStore::Global().SetString(UpgradeManager::offlineTimeKey,
                                                FormatLocalTime(std::time(nullptr) - 600));
    app.reset();
    Boot(o);
    EXPECT_EQ(Shown(), StartPopup::OfflineGift);
    OfflinePanel* popup = OfflinePanel::Find();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(popup->giftCount, 20) << "ten minutes at offline level 1";
    EXPECT_EQ(app->host().slots().count("mini_video"), 0u) << "the push ad stays off the popup";
    // Shown again (the shop closing), the start screen keeps the gift up and offers nothing new.
    UIParent::Instance()->Hide();
    Frames(2);
    UIParent::Instance()->Show();
    Frames(2);
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy()) << "a gift not yet collected stays";
    const int diamonds = engine::PreferenceStore::Global().GetInt("Diamonds", 0);
    Seconds(2.1f);
    ASSERT_TRUE(Tap("直接领取"));
    EXPECT_EQ(engine::PreferenceStore::Global().GetInt("Diamonds", 0), diamonds + 20);
    EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(app->host().slots().count("mini_video"), 1u) << "and comes back after it";
    // The next pass after a played level: no second gift, the level's offer instead.
    TouchRoad();
    Win();
    ASSERT_TRUE(Tap("继续"));
    ASSERT_TRUE(ReachStart());
    WatchAd();
    Frames(2);
    EXPECT_EQ(Shown(), StartPopup::ExtraBalls);
    EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace drapa::app
