// The back key (Escape) and the game's own quit dialog, which freezes time.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/runtime/Application.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Drives the back key through a scripted input source and watches what the quit dialog does to the
// game. A press counts only after ReportHomeShown and only with a dialog registered; it then shows
// the dialog, sets the time scale to 0 and opens an interstitial and a native ad. CloseQuit undoes
// this, while QuitGame requests the end of the application. The fixture adds the input system to
// the same loop as the host, so one step carries a press through.
class QuitDialogTest : public PlatformFixture {
protected:
    QuitDialogTest() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer is taken before the move; afterwards the input system owns the source
        // and script only borrows it.
        script = source.get();
        input = std::make_unique<engine::InputSystem>(std::move(source));
        tw.loop().AddSystem(input.get());
        dialog = engine::ui::RectTransform::Create("ExitPanel", canvasRect)->gameObject();
        OrboManager::SetQuitDialog(dialog);
        nativeRect = engine::ui::RectTransform::Create("LoadMsg", canvasRect);
        manager->load_msg = nativeRect;
    }
    // Runs before the base destructor, while both the input system and the loop are alive.
    ~QuitDialogTest() override { tw.loop().RemoveSystem(input.get()); }
    void PressBack() {
        // EndFrame closes the scripted frame that holds the press, and the step lets the input
        // system read it.
        script->Back().EndFrame();
        tw.Step();
    }

    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::InputSystem> input;
    engine::GameObject* dialog = nullptr;
    engine::ui::RectTransform* nativeRect = nullptr;
};

TEST_F(QuitDialogTest, BackBeforeTheHomeScreenWasShownDoesNothing) {
    ASSERT_FALSE(dialog->activeSelf());
    PressBack();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(OrboManager::showQuitGame);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(QuitDialogTest, BackOnTheHomeScreenOpensTheDialogOnceAndStopsTime) {
    OrboManager::ReportHomeShown();
    EXPECT_EQ(desktop->CountEvents("app_home_show"), 1);
    // A second report must not send the event again, so the count stays at 1.
    OrboManager::ReportHomeShown();
    EXPECT_EQ(desktop->CountEvents("app_home_show"), 1);
    PressBack();
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(OrboManager::showQuitGame);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The dialog's interstitial and native ad.
    ASSERT_TRUE(desktop->showing());
    EXPECT_EQ(desktop->showing()->position, "exit_game");
    EXPECT_TRUE(nativeRect->gameObject()->activeSelf());
    EXPECT_TRUE(desktop->slots().count("load_msg"));
    const float frozen = engine::Time::time();
    // Further presses while the dialog is open neither close it nor let game time move on.
    PressBack();
    PressBack();
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(engine::Time::time(), frozen);
    // The interstitial runs on real time and ends even while the game stands still.
    tw.Step(SecondsToFrames(2.5f));
    // The default watch time is 2 seconds, so 2.5 seconds of frames are enough although the time
    // scale is still 0.
    EXPECT_FALSE(desktop->showing());
    EXPECT_TRUE(tw.log.Contains("插屏回调"));

    // Closing has to restore the flag, the time scale and the native ad together; a time scale
    // left at 0 would keep the game frozen.
    OrboManager::CloseQuit();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(OrboManager::showQuitGame);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(nativeRect->gameObject()->activeSelf());
    EXPECT_FALSE(desktop->slots().count("load_msg"));
    // And again after closing.
    PressBack();
    EXPECT_TRUE(dialog->activeSelf());
}

// If time stopped without a dialog, the player would have nothing on screen to start it again, so
// the press only logs a line.
TEST_F(QuitDialogTest, WithoutADialogTheBackKeyNeverFreezesTheGame) {
    OrboManager::SetQuitDialog(nullptr);
    OrboManager::ReportHomeShown();
    PressBack();
    EXPECT_FALSE(OrboManager::showQuitGame);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(desktop->showing());
    EXPECT_TRUE(tw.log.Contains("back key: no quit dialog in the scene"));
}

TEST_F(QuitDialogTest, ConfirmingQuitsWithTimeRunningAgain) {
    OrboManager::ReportHomeShown();
    PressBack();
    OrboManager::QuitGame();
    EXPECT_TRUE(engine::Application::quitRequested());
    // The time scale is static, so quitting from the frozen state has to set it back to 1 as well.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace drapa
