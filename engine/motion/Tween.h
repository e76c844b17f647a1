// Tween: one running animation (a track, or a sequence of child tweens and callbacks) and its clock.
// Owned by the TweenRunner; callers reach it through a TweenHandle. Depends on Ease and TweenTrack.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/motion/Ease.h"
#include "engine/motion/TweenTrack.h"

namespace engine {

enum class LoopType { Restart, Yoyo };
// GameTime follows the time scale; RealTime keeps running while the game is frozen (menus, pauses).
enum class UpdateType { GameTime, RealTime };

class Tween {
public:
    struct SequenceItem {
        float start = 0.0f;
        std::unique_ptr<Tween> tween;    // or
        std::function<void()> callback;  // fired when the sequence passes `start` going forward
        bool childComplete = false;
        // Where the step stood at the last render, so a step outside its span is set once (to its
        // start or end) on leaving it instead of every frame over the steps around it.
        enum class Phase { Before, Inside, After } phase = Phase::Before;
    };

    uint64_t id = 0;
    float duration = 0.0f;  // of one pass, without delay or loops
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;  // passes; -1 for ever
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::GameTime;
    const void* targetKey = nullptr;
    std::function<bool()> isTargetAlive;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    bool autoKill = true;

    std::unique_ptr<TweenTrack> track;
    bool isSequence = false;
    std::vector<SequenceItem> items;
    float lastAppendStart = 0.0f;  // where Join places the next step

    // State.
    float elapsed = 0.0f;  // since the tween was started or restarted, delay included
    bool begun = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    bool nested = false;  // owned by a sequence

    bool IsTargetAlive() const { return !isTargetAlive || isTargetAlive(); }
    // Length of all passes, delay excluded; infinite for endless loops.
    float GetFullDuration() const;
    // Delay plus every pass, as a sequence places it; endless loops count once.
    float GetSpan() const;

    // Moves the clock on by dt; fires on-update and on-complete. A dead target kills the tween untouched.
    void Advance(float dt);
    // Puts the value at its end (the end of the first pass for endless loops) and fires on-complete.
    void CompleteNow(bool fireCallback);
    void Restart();

private:
    void BeginOnce();
    // pos: time into the passes (delay excluded), clamped to the full duration.
    void Render(float pos);
    void RenderSequence(float local, int loopIndex, bool reversed);
    // t: time on the sequence's own timeline. Backwards, later steps are visited first, so a step that
    // rewinds to its start does not overwrite an earlier step on the same value.
    void RenderTimeline(float t, bool backwards);
    void RewindSequence();
    float lastLocal_ = -1.0f;
    int lastLoop_ = 0;
};

}  // namespace engine
