// Tween: the clock, loops and sequence timeline of one animation. Depends on Ease and TweenTrack.
#include "engine/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

float Tween::GetFullDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(std::max(1, loops));
}

float Tween::GetSpan() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : std::max(1, loops)); }

void Tween::BeginOnce() {
    if (begun) return;
    begun = true;
    if (track) track->Begin();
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
    if (reversed) t = 1.0f - t;
    track->Apply(EvaluateEase(ease, t));
}

void Tween::RewindSequence() {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        it->childComplete = false;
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
        // A new pass: a restart loop first finishes the old pass, then rewinds every step so later steps
        // start from their own start values again.
        if (loopType == LoopType::Restart) {
            RenderSequence(duration, lastLoop_, false);
            RewindSequence();
        }
        lastLoop_ = loopIndex;
        lastLocal_ = -1.0f;
    }
    const float t = reversed ? duration - local : local;
    for (auto& item : items) {
        if (killed) return;
        if (item.callback) {
            if (!reversed && lastLocal_ < item.start && item.start <= t) item.callback();
            continue;
        }
        Tween* child = item.tween.get();
        if (!child || child->killed) continue;
        const float childPos = t - item.start - child->delay;
        if (childPos < 0.0f && !child->begun) continue;
        if (!child->IsTargetAlive()) {
            child->killed = true;
            continue;
        }
        child->BeginOnce();
        const float full = child->GetFullDuration();
        const float clamped = std::clamp(childPos, 0.0f, std::isinf(full) ? child->duration : full);
        child->Render(clamped);
        if (child->killed) continue;
        if (child->onUpdate) child->onUpdate();
        const bool reachedEnd = clamped >= (std::isinf(full) ? child->duration : full);
        if (reachedEnd && !item.childComplete && !reversed) {
            item.childComplete = true;
            if (child->onComplete) child->onComplete();
        }
    }
    lastLocal_ = reversed ? -1.0f : t;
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
