// PlayHarness: touches to level transitions, the progress log and the autoplay finger.
#include "app/PlayHarness.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/DrapaBehaviour.h"
#include "platform/FlightModeController.h"
#include "platform/host/DesktopAdOverlay.h"

namespace drapa::app {

namespace {
constexpr int kReadyFrames = 30;        // the level settles before the finger presses
constexpr float kSweepInches = 0.25f;   // enough to reach both road edges with five columns
constexpr float kSweepPeriod = 4.0f;    // seconds for one left-right-left
constexpr float kContinueDelay = 1.0f;  // seconds between the end of a level and the tap
constexpr float kTwoPi = 6.28318530718f;

const char* StateName(LevelStateType s) {
    switch (s) {
        case LevelStateType::Playing:
            return "playing";
        case LevelStateType::Paused:
            return "paused";
        case LevelStateType::Won:
            return "won";
        case LevelStateType::Lost:
            return "lost";
        case LevelStateType::NotPlaying:
            return "waiting";
    }
    return "?";
}

std::string Fixed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
    return buf;
}

std::string DescribeDrapa() {
    DrapaBehaviour* d = DrapaBehaviour::Current();
    if (!d) return "no drapa";
    const glm::vec3 p = d->transform()->position();
    return std::to_string(d->GetBallsCount()) + " balls in " + std::to_string(d->ColumnCount()) +
           " columns at x=" + Fixed(p.x) + " z=" + Fixed(p.z);
}

bool GuardPopupShown() {
    auto* guard = Kelbo::PlaneModeFighter::FlightModeController::Instance();
    return guard && guard->popupShown();
}

// The offline guard's popup or an ad in front of the game: touches there are theirs.
bool PlatformCoversGame() {
    if (GuardPopupShown()) return true;
    auto* ad = host::DesktopAdOverlay::Current();
    return ad && ad->panelShown();
}

bool HasDrapaToPlay() {
    DrapaBehaviour* d = DrapaBehaviour::Current();
    return d && d->ColumnCount() > 0;
}
}  // namespace

PlayHarness::PlayHarness(engine::InputSystem& input, engine::ScriptedInputSource* finger, bool autoplay)
    : input_(input), finger_(finger), autoplay_(autoplay) {}

void PlayHarness::EndFrame() {
    // A touch on the offline guard's popup or an ad is theirs, even the one that closes it: the
    // player touches again to start. So is a touch on a UI target (a button, a popup).
    const bool covered = covered_ || PlatformCoversGame();
    const bool onUi = overUi_ && overUi_(input_.GetPointerPosition());
    if (input_.WasPointerDownThisFrame() && !covered && !onUi) OnTouch();
    covered_ = PlatformCoversGame();
    LogState();
    if (autoplay_) PlayFinger();
}

void PlayHarness::OnTouch() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    if (lm->IsNotPlaying()) {
        // The start screen's first touch, through the offline guard's start gate.
        engine::Ref<LevelManager> level(lm);
        Kelbo::PlaneModeFighter::FlightModeController::TryStartGame([level] {
            if (level) level->StartLevel();
        });
        if (GuardPopupShown()) engine::Log::Info("play: offline; the start waits behind the guard's popup");
    } else if (lm->IsWon() || lm->IsLost())
        lm->CompleteLevel();
}

void PlayHarness::LogState() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    const LevelStateType state = lm->LevelState();
    const float now = engine::Time::time();
    const std::string level = "play: level " + std::to_string(lm->Level());
    if (int(state) != lastState_) {
        const auto previous = LevelStateType(lastState_);
        const bool ended = lastState_ == int(LevelStateType::Won) || lastState_ == int(LevelStateType::Lost);
        lastState_ = int(state);
        switch (state) {
            case LevelStateType::NotPlaying:
                if (ended)
                    engine::Log::Info("play: level completed after a " + std::string(StateName(previous)));
                // The new level's drapa builds at its first frame: the start line describes it.
                engine::Log::Info(level + " ready; touch to start");
                break;
            case LevelStateType::Playing:
                levelStartTime_ = now;
                nextProgress_ = now + kProgressInterval;
                engine::Log::Info(level + " started, " + DescribeDrapa());
                break;
            case LevelStateType::Won:
            case LevelStateType::Lost:
                engine::Log::Info(level + " " + StateName(state) + " after " + Fixed(now - levelStartTime_) +
                                  " s, " + DescribeDrapa() + "; touch to continue");
                break;
            case LevelStateType::Paused:
                engine::Log::Info(level + " paused");
                break;
        }
        return;
    }
    if (state == LevelStateType::Playing && now >= nextProgress_) {
        nextProgress_ += kProgressInterval;
        std::string line = level + " " + Fixed(now - levelStartTime_) + " s, " + DescribeDrapa();
        if (DrapaBehaviour* d = DrapaBehaviour::Current())
            line += ", road position " + Fixed(d->GetPosOnRoad());
        engine::Log::Info(line);
    }
}

void PlayHarness::PlayFinger() {
    LevelManager* lm = LevelManager::Instance();
    const float now = engine::Time::unscaledTime();
    const glm::vec2 rest(float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.3f);
    switch (fingerState_) {
        case Finger::Up:
            if (!lm) return;
            if (lm->IsNotPlaying()) {
                if (++waitingFrames_ < kReadyFrames) return;
                waitingFrames_ = 0;
                if (!HasDrapaToPlay()) {
                    // Nothing rebuilt the level (no level controller yet): playing on would only lose.
                    engine::Log::Info("play: no drapa to play; the autoplay finger rests");
                    autoplay_ = false;
                    return;
                }
                Press(rest);
                fingerState_ = Finger::Down;
                fingerSince_ = now;
            } else if ((lm->IsWon() || lm->IsLost()) && now - fingerSince_ >= kContinueDelay) {
                // A tap: press and release in one frame.
                if (finger_)
                    finger_->Press(rest).Release(rest).EndFrame();
                else
                    OnTouch();
                fingerSince_ = now;
            }
            return;
        case Finger::Down:
            if (lm && lm->IsPlaying()) {
                const float phase = kTwoPi * (now - fingerSince_) / kSweepPeriod;
                const float dx = kSweepInches * input_.GetDotsPerInch() * std::sin(phase);
                MoveTo(rest + glm::vec2(dx, 0.0f));
            } else if (!lm || !lm->IsNotPlaying()) {
                Release(rest);
                fingerState_ = Finger::Up;
                fingerSince_ = now;
            }
            return;
    }
}

void PlayHarness::Press(glm::vec2 pixels) {
    if (finger_)
        finger_->Press(pixels).EndFrame();
    else
        OnTouch();  // no scripted source: the press is made directly
}

void PlayHarness::MoveTo(glm::vec2 pixels) {
    if (finger_) finger_->Move(pixels).EndFrame();
}

void PlayHarness::Release(glm::vec2 pixels) {
    if (finger_) finger_->Release(pixels).EndFrame();
}

}  // namespace drapa::app
