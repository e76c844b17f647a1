// The settings popup (its fade, its toggles' stored keys and their effect, the channel rows, the ads
// it swaps) and the back key on every screen, down to the quit dialog.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "engine/core/World.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"
#include "game/meta/LocalTimeText.h"
#include "game/meta/OfflinePanel.h"
#include "game/meta/UpgradeManager.h"
#include "game/ui/LosePanel.h"
#include "game/ui/PlayingPanel.h"
#include "game/ui/PopUpSettings.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/SettingsTheme.h"
#include "game/ui/WinPanel.h"
#include "platform/OrboManager.h"

namespace drapa::app {
namespace {

class Settings : public GameFixture {
protected:
    // A failed ASSERT here returns from this helper only, so the calling test runs on after the
    // failure is recorded. The 0.4 s wait outlasts the fade-in, during which the popup takes no
    // input.
    void OpenSettings() {
        ASSERT_TRUE(Tap("设置"));
        Seconds(0.4f);
        ASSERT_TRUE(PopUpSettings::Instance()->IsVisible());
    }
    // The settings' switches, top row first (their labels read 关 / 开).
    std::vector<ScreenButton> Switches() {
        std::vector<ScreenButton> out;
        // A switch is told from other buttons by carrying both words at once. The matches are
        // copied out, so they stay usable after the list from Buttons() is gone.
        for (const ScreenButton& b : Buttons())
            if (b.label.find("开") != std::string::npos && b.label.find("关") != std::string::npos) out.push_back(b);
        // Screen y grows upwards, so the larger min.y is the higher row. The tests rely on this
        // order: index 0 is sound and index 1 is haptics.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.rect.min.y > b.rect.min.y; });
        return out;
    }
    // A key that was never written reads as 1, the "on" state. Only a 0 therefore proves that a
    // switch wrote its key.
    static int Stored(const char* key) { return engine::PreferenceStore::Global().GetInt(key, 1); }
    bool NativeAdShown() { return app->host().slots().count("load_msg") > 0; }
    bool PushAdShown() { return app->host().slots().count("mini_video") > 0; }
};

TEST_F(Settings, SoundAndHapticSwitchesStoreTheirKeysAndActAtOnce) {
    Boot();
    OpenSettings();
    // The rectangles are read once and used for all four taps, which holds as long as a switch
    // keeps its place when it flips.
    std::vector<ScreenButton> switches = Switches();
    ASSERT_EQ(switches.size(), 2u) << "sound and haptics";
    EXPECT_TRUE(SoundManager::Instance()->SoundIsActive);
    TapAt(switches[0].rect.center());
    EXPECT_EQ(Stored("SoundActive"), 0);
    EXPECT_FALSE(SoundManager::Instance()->SoundIsActive) << "muted at once";
    TapAt(switches[1].rect.center());
    EXPECT_EQ(Stored("HapticActive"), 0);
    EXPECT_TRUE(HapticManager::Instance()->Muted());
    TapAt(switches[0].rect.center());
    TapAt(switches[1].rect.center());
    EXPECT_EQ(Stored("SoundActive"), 1);
    EXPECT_EQ(Stored("HapticActive"), 1);
    EXPECT_TRUE(SoundManager::Instance()->SoundIsActive);
    EXPECT_FALSE(HapticManager::Instance()->Muted());
}

TEST_F(Settings, TheStoredChoiceHoldsInTheNextRun) {
    Boot();
    OpenSettings();
    TapAt(Switches().at(0).rect.center());
    // The first run has to end before the second boots. Nothing but the preference store carries
    // the choice across.
    app.reset();
    Boot();
    // Checked before the popup is opened, so the mute must come from the boot itself and not from
    // building the settings.
    EXPECT_FALSE(SoundManager::Instance()->SoundIsActive);
    OpenSettings();
    EXPECT_EQ(Switches().size(), 2u);
    // Opening the popup sets its switches from the stored value. This catches a popup that writes
    // the default back while doing so.
    EXPECT_EQ(Stored("SoundActive"), 0);
}

TEST_F(Settings, OnAndroidTheHapticRowIsHiddenAndHapticsStayMuted) {
    AppOptions o;
    o.android = true;
    Boot(o);
    OpenSettings();
    EXPECT_EQ(Switches().size(), 1u) << "the sound switch only";
    // No switch was tapped, so the mute comes from the platform alone and not from a stored
    // choice.
    EXPECT_TRUE(HapticManager::Instance()->Muted());
}

TEST_F(Settings, ChannelRows) {
    struct Case {
        const char* channel;
        bool oppo, vivo;
    };
    // Each channel gets its own boot, and the app is dropped at the end of the pass so that the
    // next one starts afresh.
    for (const Case c : {Case{"normal", false, false}, Case{"oppo", true, false}, Case{"vivo", false, true}}) {
        SCOPED_TRACE(c.channel);
        AppOptions o;
        o.channel = c.channel;
        Boot(o);
        OpenSettings();
        PopUpSettings* s = PopUpSettings::Instance();
        EXPECT_EQ(IsShown(s->oppoObj), c.oppo);
        EXPECT_EQ(IsShown(s->vivoObj), c.vivo);
        EXPECT_EQ(HasButton("反馈"), c.vivo);
        app.reset();
    }
}

TEST_F(Settings, FadesInAndOutSwappingThePushAdForANativeAd) {
    Boot();
    EXPECT_TRUE(PushAdShown());
    EXPECT_FALSE(NativeAdShown());
    // Tapped directly instead of through OpenSettings(), which would wait out the fade whose first
    // moments are checked here.
    ASSERT_TRUE(Tap("设置"));
    PopUpSettings* s = PopUpSettings::Instance();
    EXPECT_TRUE(s->InTransition());
    EXPECT_FALSE(s->m_Group->interactable) << "no input before it is fully shown";
    Seconds(0.4f);
    EXPECT_FALSE(s->InTransition());
    EXPECT_FLOAT_EQ(s->m_Group->alpha, 1.0f);
    EXPECT_FALSE(PushAdShown());
    EXPECT_TRUE(NativeAdShown());
    // Find returns a pointer, so the list it searches is kept in a local that lives as long as the
    // pointer is used.
    const std::vector<ScreenButton> shown = Buttons();
    const ScreenButton* close = Find(shown, "关闭");
    ASSERT_NE(close, nullptr);
    const glm::vec2 closeAt = close->rect.center();
    TapAt(closeAt);
    // IsVisible() turns false with the tap, while alpha reaches 0 only when the fade ends. It
    // tells what was asked for, not what is still drawn.
    EXPECT_FALSE(s->IsVisible());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(s->m_Group->alpha, 0.0f);
    EXPECT_TRUE(PushAdShown());
    EXPECT_FALSE(NativeAdShown());
    // A tap on close while it fades in does nothing.
    ASSERT_TRUE(Tap("设置"));
    TapAt(closeAt);
    Seconds(0.4f);
    EXPECT_TRUE(s->IsVisible());
}

TEST_F(Settings, TheThemeColoursTheHeaderAndTheCloseButton) {
    Boot();
    OpenSettings();
    auto* main = engine::World::Current().FindObjectOfType<MainSettingsColor>();
    auto* secondary = engine::World::Current().FindObjectOfType<SecondarySettingsColor>();
    ASSERT_TRUE(main && secondary);
    // An ASSERT, because the optional is dereferenced right below.
    ASSERT_TRUE(main->Theme().has_value()) << "content/ThemeData holds a theme";
    EXPECT_EQ(main->GetComponent<engine::ui::Image>()->color, main->Theme()->m_MainColor);
    EXPECT_EQ(secondary->GetComponent<engine::ui::Image>()->color, secondary->Theme()->m_SecondaryColor);
    // Were the two colours equal, the checks above would also pass with the header and the button
    // swapped.
    EXPECT_NE(main->Theme()->m_MainColor, secondary->Theme()->m_SecondaryColor);
}

class BackKey : public GameFixture {
protected:
    // The flag changes at once but the buttons follow with the dialog's fade, so both are needed
    // to call the dialog shown.
    static bool QuitDialogShown() { return OrboManager::showQuitGame && HasQuitButtons(); }
    static bool HasQuitButtons() {
        const std::vector<ScreenButton> b = Buttons();
        return Find(b, "退出") && Find(b, "取消");
    }
};

TEST_F(BackKey, OnTheStartScreenItOpensTheQuitDialogThatStopsTime) {
    AppOptions o;
    // A fill of 0 leaves the exit_game position without an ad, so none comes between the key and
    // the dialog.
    o.ads = AdsFile(R"({"positions": {"exit_game": {"fill": 0}}})");
    Boot(o);
    Back();
    Seconds(0.4f);
    EXPECT_TRUE(QuitDialogShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Tap("取消"));
    EXPECT_FALSE(OrboManager::showQuitGame);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Seconds(0.4f);
    EXPECT_FALSE(HasQuitButtons());
    // Back opens it, back closes it; sure quits.
    Back();
    Seconds(0.4f);
    EXPECT_TRUE(QuitDialogShown());
    Back();
    EXPECT_FALSE(OrboManager::showQuitGame);
    // Pressed with no wait after the closing press, so a dialog still on its way out has to open
    // again.
    Back();
    Seconds(0.4f);
    ASSERT_TRUE(Tap("退出"));
    EXPECT_TRUE(app->quit());
}

TEST_F(BackKey, ClosesTheSettingsPopupBeforeAnythingElse) {
    Boot();
    ASSERT_TRUE(Tap("设置"));
    Seconds(0.4f);
    Back();
    EXPECT_FALSE(PopUpSettings::Instance()->IsVisible());
    EXPECT_FALSE(OrboManager::showQuitGame);
}

TEST_F(BackKey, WhilePlayingItPausesInTheQuitDialog) {
    AppOptions o;
    o.ads = AdsFile(R"({"positions": {"exit_game": {"fill": 0}}})");
    Boot(o);
    TouchRoad();
    Back();
    Seconds(0.4f);
    EXPECT_TRUE(QuitDialogShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Tap("取消"));
    // Cancelling returns to the same level: the dialog paused the play and did not end it.
    EXPECT_TRUE(Levels().IsPlaying());
    EXPECT_TRUE(IsOpen<PlayingPanel>());
}

TEST_F(BackKey, LeavesTheWinScreenOnlyOnceContinueShows) {
    Boot();
    TouchRoad();
    Win();
    Back();
    EXPECT_TRUE(IsOpen<WinPanel>()) << "continue is not there yet";
    EXPECT_FALSE(OrboManager::showQuitGame);
    // Just over the two seconds after which the button shows. The early press must be swallowed,
    // neither closing the panel nor falling through to the quit dialog.
    Seconds(2.1f);
    Back();
    EXPECT_FALSE(IsOpen<WinPanel>());
    EXPECT_EQ(Levels().Level(), 2);
}

TEST_F(BackKey, LeavesTheLoseScreenAsRetryDoes) {
    Boot();
    TouchRoad();
    Lose();
    // Unlike on the win screen, the key works here without a wait, and the level stays at 1.
    Back();
    EXPECT_FALSE(IsOpen<LosePanel>());
    EXPECT_EQ(Levels().Level(), 1);
    EXPECT_TRUE(ReachStart());
}

TEST_F(BackKey, ClosesAnOfferOnlyWhereItsDeclineButtonWould) {
    struct Case {
        const char* name;
        int level;  // played and won: the next one calls for the offer
        // A pointer to member lets one loop check both popups, read as start->*c.popup on the
        // panel of the current boot.
        engine::Ref<engine::GameObject> StartPanel::*popup;
    };
    const Case cases[] = {
        {"extra balls at 8", 7, &StartPanel::extraBallPanel},
        {"free skin at 10", 9, &StartPanel::freeSkinPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions o;
        o.level = c.level;
        // With no ad to fill game_win, nothing plays after the win, and the offer can be checked
        // without a WatchAd() first.
        o.ads = AdsFile(R"({"positions": {"game_win": {"fill": 0}}})");
        Boot(o);
        TouchRoad();
        Win();
        ASSERT_TRUE(Tap("继续"));
        ASSERT_TRUE(ReachStart());
        StartPanel* start = Panel<StartPanel>();
        ASSERT_TRUE(IsShown(start->*c.popup));
        Back();
        EXPECT_TRUE(IsShown(start->*c.popup)) << "no way out before the decline button shows";
        EXPECT_FALSE(OrboManager::showQuitGame);
        Seconds(2.1f);
        Back();
        EXPECT_FALSE(IsShown(start->*c.popup));
        EXPECT_FALSE(OrboManager::showQuitGame) << "the key closed the offer, not the game";
        // The press that closed the offer must not start the level either.
        EXPECT_TRUE(Levels().IsNotPlaying());
        app.reset();
    }
}

TEST_F(BackKey, LeavesTheOfflineGiftAsItsCollectButtonDoes) {
    Boot();
    // Time away is faked by storing a stamp 600 seconds old and booting a second run, which works
    // out the gift from it. Ten minutes at offline level 1 come to 20 diamonds.
    engine::PreferenceStore::Global().SetString(UpgradeManager::offlineTimeKey,
                                                FormatLocalTime(std::time(nullptr) - 600));
    app.reset();
    Boot();
    OfflinePanel* gift = OfflinePanel::Find();
    ASSERT_TRUE(gift && gift->gameObject()->activeInHierarchy());
    // Read before the gift closes, so the check below measures the gain whatever the balance was.
    const int diamonds = engine::PreferenceStore::Global().GetInt("Diamonds", 0);
    Back();
    EXPECT_TRUE(gift->gameObject()->activeInHierarchy()) << "the video offer alone shows first";
    EXPECT_FALSE(OrboManager::showQuitGame);
    Seconds(2.1f);
    Back();
    EXPECT_FALSE(gift->gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::PreferenceStore::Global().GetInt("Diamonds", 0), diamonds + 20)
        << "collected, not lost";
    EXPECT_FALSE(OrboManager::showQuitGame);
}

TEST_F(BackKey, TheWindowsCloseButtonQuits) {
    Boot();
    // The window's close request arrives as input, not as the back key, and ends the app without
    // the dialog. The frames that follow let the app take it in.
    app->finger()->Quit().EndFrame();
    Frames(2);
    EXPECT_TRUE(app->quit());
}

}  // namespace
}  // namespace drapa::app
