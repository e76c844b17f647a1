// GameFixture: the whole game, headless, in this process: the real boot, scenes, screens and the
// desktop publisher host, stepped 1/60 s a frame. A test acts as a player does: it reads the
// buttons on screen (their rectangles and labels, as the bot does), taps them with the scripted
// finger, touches the road and presses the back key. Ad policies are written as files into a fresh
// data folder per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SourceDir.h"
#include "app/AppOptions.h"
#include "app/BotScreen.h"
#include "app/GameApp.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/meta/ShopItemProgression.h"
#include "game/player/DrapaBehaviour.h"
#include "game/ui/StartPanel.h"
#include "platform/host/DesktopHost.h"
#include "testkit/TestWorld.h"

namespace drapa::app {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps two builds' runs of the same test apart.
        dataDir = (std::filesystem::temp_directory_path() /
                   ("drapa-game-" + std::to_string(::getpid()) + "-" + name)).string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    ~GameFixture() override {
        app.reset();
        engine::Application::ResetForTests();
        std::filesystem::remove_all(dataDir);
    }

    // An ad policy file: {"positions": {...}} text.
    std::string AdsFile(const std::string& json) {
        const std::string path = dataDir + "/ads.json";
        std::ofstream(path) << json;
        return path;
    }

    // Boots the game; the level is built and the start screen waits for the touch when it returns.
    void Boot(AppOptions options = {}) {
        engine::Application::ResetForTests();
        options.headless = true;
        options.dataDir = dataDir;
        if (options.contentDir.empty()) options.contentDir = std::string(DRAPA_SOURCE_DIR) + "/content";
        if (!options.seed) options.seed = 5;
        app = std::make_unique<GameApp>(options);
        ASSERT_TRUE(app->Start());
        ASSERT_TRUE(StepUntil([] { return StartWaits(); }, 600)) << "the start screen never waited for a touch";
    }

    void Frames(int n) { app->Step(n); }
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    static LevelManager& Levels() { return *LevelManager::Instance(); }
    static DrapaBehaviour* Drapa() {
        LevelController* lc = LevelController::Instance();
        return lc ? lc->CurrentDrapa() : nullptr;
    }
    template <class P>
    static P* Panel() {
        return engine::ui::PanelManager::GetPanel<P>();
    }
    template <class P>
    static bool IsOpen() {
        P* p = Panel<P>();
        return p && p->IsOpen();
    }
    static bool StartWaits() {
        StartPanel* s = Panel<StartPanel>();
        return s && s->state() == engine::ui::PanelState::Open && s->IsLevelReady() && Levels().IsNotPlaying();
    }

    // Back on the start screen, waiting for the touch: the bar towards the next skin that a won
    // level may show first is tapped through, as a player would.
    bool ReachStart(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (StartWaits()) return true;
            if (IsOpen<ShopItemProgression>()) {
                const std::vector<ScreenButton> b = Buttons();
                const ScreenButton* on = Find(b, "继续");
                if (!on) on = Find(b, "领取");
                if (on) {
                    TapAt(on->rect.center());
                    continue;
                }
            }
            Frames(1);
        }
        return StartWaits();
    }

    // The buttons a finger could press now; the one whose label contains `text`.
    static std::vector<ScreenButton> Buttons() { return ReadScreenButtons(); }
    static const ScreenButton* Find(const std::vector<ScreenButton>& buttons, const std::string& text) {
        for (const ScreenButton& b : buttons)
            if (b.label.find(text) != std::string::npos) return &b;
        return nullptr;
    }
    bool HasButton(const std::string& text) {
        const std::vector<ScreenButton> buttons = Buttons();
        return Find(buttons, text) != nullptr;
    }
    // Taps the button labelled `text` once it is pressable (a screen fades in first; false when it
    // never is within 3 s), then lets two frames run.
    bool Tap(const std::string& text) {
        StepUntil([&] { return HasButton(text); }, 180);
        const std::vector<ScreenButton> buttons = Buttons();
        const ScreenButton* b = Find(buttons, text);
        if (!b) return false;
        TapAt(b->rect.center());
        return true;
    }
    void TapAt(glm::vec2 pixels) {
        app->finger()->Press(pixels).Release(pixels).EndFrame();
        Frames(2);
    }
    // A touch on the road where no UI is (an interstitial on screen is watched first).
    void TouchRoad() {
        WatchAd();
        for (int i = 0; i < 10; ++i) {
            const glm::vec2 p{engine::Screen::width() * 0.5f, engine::Screen::height() * (0.45f - 0.04f * float(i))};
            if (!IsOverUI(p)) {
                TapAt(p);
                return;
            }
        }
        ADD_FAILURE() << "no road to touch: the UI covers the screen";
    }
    void Back() {
        app->finger()->Back().EndFrame();
        Frames(2);
    }
    // The level under way runs a second, then ends as a finish or the last column would end it.
    void Win() {
        Seconds(1.0f);
        Levels().WinLevel();
        Frames(2);
    }
    void Lose() {
        Seconds(1.0f);
        Levels().LoseLevel();
        Frames(2);
    }
    // The host's rewarded video on screen plays out (or is cut short by the player).
    void WatchAd() { StepUntil([this] { return !app->host().showing(); }, 60 * 40); }
    void SkipAd() {
        app->host().Skip();
        Frames(2);
    }

    std::string dataDir;
    std::unique_ptr<GameApp> app;
};

}  // namespace drapa::app
