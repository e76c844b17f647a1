// Tween: the clock, loops and sequence timeline of one animation. Depends on Ease and TweenTrack.
#include "engine/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Turns elapsed time into a track value or a sequence state. Advance removes the delay, and Render
// splits the rest into a pass index and a time within that pass. A track then gets an eased
// fraction, while a sequence goes through RenderSequence to RenderTimeline, which renders its
// children by the same Render. BeginOnce has to come before the first Render, as it prepares the
// track. Callbacks can kill the tween, so killed is tested again after they run.
float Tween::GetFullDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(std::max(1, loops));
}

// With delay 1, duration 2 and 3 loops the span is 7; with endless loops it is 3, which gives a
// sequence a finite length to place.
float Tween::GetSpan() const {
    return delay + duration * static_cast<float>(loops < 0 ? 1 : std::max(1, loops));
}

void Tween::BeginOnce() {
    if (begun) return;
    begun = true;
    if (track) track->Begin();
    // Below zero, so that a callback placed at 0 still counts as passed on the first render.
    lastLocal_ = -1.0f;
    lastLoop_ = 0;
}

void Tween::Render(float pos) {
    const float full = GetFullDuration();
    const bool atEnd = pos >= full;
    int loopIndex = 0;
    float local = duration;
    if (duration > 0.0f) {
        if (atEnd) {
            // The end belongs to the last pass: with duration 2 and 3 loops, position 6 gives pass
            // 2 at local time 2, where plain division would open a pass 3. Position 5 gives pass 2
            // at local time 1.
            loopIndex = std::max(1, loops) - 1;
        } else {
            loopIndex = static_cast<int>(std::floor(pos / duration));
            local = pos - static_cast<float>(loopIndex) * duration;
        }
    }
    const bool reversed = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    if (isSequence) {
        RenderSequence(local, loopIndex, reversed);
        return;
    }
    if (!track) return;
    float t = duration > 0.0f ? std::clamp(local / duration, 0.0f, 1.0f) : 1.0f;
    // Flipped before easing, so the way back retraces the same curve.
    if (reversed) t = 1.0f - t;
    track->Apply(EvaluateEase(ease, t));
}

// Goes from last to first, so when several steps drive one value, the earliest step writes its
// start last and wins. Steps that never began are skipped, as they have changed nothing yet.
void Tween::RewindSequence() {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        it->childComplete = false;
        it->phase = SequenceItem::Phase::Before;
        Tween* child = it->tween.get();
        if (!child || child->killed || !child->begun) continue;
        if (!child->IsTargetAlive()) {
            child->killed = true;
            continue;
        }
        child->Render(0.0f);
    }
}

void Tween::RenderSequence(float local, int loopIndex, bool reversed) {
    if (loopIndex != lastLoop_) {
        // A new pass: the old one is first played to its own end, so steps it skipped in a long frame
        // land; a restart loop then rewinds every step so later steps start from their own start again.
        const bool wasReversed = loopType == LoopType::Yoyo && (lastLoop_ % 2) == 1;
        RenderTimeline(wasReversed ? 0.0f : duration, wasReversed);
        if (killed) return;
        if (loopType == LoopType::Restart) RewindSequence();
        lastLoop_ = loopIndex;
        // Lets callbacks fire again in the next forward pass.
        lastLocal_ = -1.0f;
    }
    RenderTimeline(reversed ? duration - local : local, reversed);
}

void Tween::RenderTimeline(float t, bool backwards) {
    using Phase = SequenceItem::Phase;
    const size_t count = items.size();
    for (size_t n = 0; n < count; ++n) {
        if (killed) return;
        SequenceItem& item = items[backwards ? count - 1 - n : n];
        if (item.callback) {
            // The range excludes the last time and includes this one: moving from 0.9 to 1.1 fires
            // a callback at 1.0, and the next frame does not repeat it.
            if (!backwards && lastLocal_ < item.start && item.start <= t) item.callback();
            continue;
        }
        Tween* child = item.tween.get();
        if (!child || child->killed) continue;
        const float full = child->GetFullDuration();
        const float span = std::isinf(full) ? child->duration : full;
        // At time 3, a step starting at 1 with delay 0.5 stands at 1.5.
        const float childPos = t - item.start - child->delay;
        const Phase phase =
            childPos < 0.0f ? Phase::Before : (childPos >= span ? Phase::After : Phase::Inside);
        const Phase previous = item.phase;
        item.phase = phase;
        // A step not yet reached leaves its value alone; one left backwards gets past this test
        // and is rendered once at 0.
        if (phase == Phase::Before && (previous == Phase::Before || !child->begun)) continue;
        if (phase == Phase::After && previous == Phase::After) continue;
        if (!child->IsTargetAlive()) {
            child->killed = true;
            continue;
        }
        child->BeginOnce();
        child->Render(std::clamp(childPos, 0.0f, span));
        if (child->killed) continue;
        if (child->onUpdate) child->onUpdate();
        // childComplete keeps on-complete to one call until RewindSequence clears it.
        if (phase == Phase::After && !item.childComplete && !backwards) {
            item.childComplete = true;
            if (child->onComplete) child->onComplete();
        }
    }
    if (!backwards) lastLocal_ = t;
}

void Tween::Advance(float dt) {
    if (killed || !playing || complete) return;
    if (!IsTargetAlive()) {
        killed = true;
        return;
    }
    elapsed += std::max(0.0f, dt);
    if (elapsed < delay) return;
    BeginOnce();
    const float full = GetFullDuration();
    // For endless loops full is infinite, so pos stays below it and the tween does not complete
    // here.
    const float pos = std::min(elapsed - delay, full);
    Render(pos);
    if (killed) return;
    if (onUpdate) onUpdate();
    if (killed || pos < full) return;
    complete = true;
    if (onComplete) onComplete();
    if (autoKill) killed = true;
}

void Tween::CompleteNow(bool fireCallback) {
    if (killed || complete) return;
    if (!IsTargetAlive()) {
        killed = true;
        return;
    }
    BeginOnce();
    const float full = GetFullDuration();
    if (std::isinf(full)) {
        if (isSequence) {
            // Passing lastLoop_ keeps RenderSequence from seeing a change of pass and rewinding.
            RenderSequence(duration, lastLoop_, false);
        } else if (track) {
            track->Apply(EvaluateEase(ease, 1.0f));
        }
    } else {
        Render(full);
    }
    elapsed = delay + (std::isinf(full) ? duration : full);
    complete = true;
    if (fireCallback && onComplete) onComplete();
    if (autoKill) killed = true;
}

// begun stays set, so the track keeps the start value it already has; ChangeEndValue clears it
// beforehand when a new start should be taken.
void Tween::Restart() {
    if (killed) return;
    elapsed = 0.0f;
    complete = false;
    playing = true;
    if (!begun) return;
    if (isSequence) {
        RewindSequence();
        lastLocal_ = -1.0f;
        lastLoop_ = 0;
    } else if (track) {
        track->Apply(EvaluateEase(ease, 0.0f));
    }
}

}  // namespace engine
