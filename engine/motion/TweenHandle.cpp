// TweenHandle: checked access to a tween through its runner. Depends on TweenRunner and Log.
#include "engine/motion/TweenHandle.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/motion/TweenRunner.h"

namespace engine {

// Resolves the stored id through the runner on each call, so a handle never keeps a Tween pointer.
// When nothing is found, setters do nothing and still return the handle, so chains carry on.
// FindTopLevel also turns away tweens owned by a sequence, and FindSequence further requires a
// sequence. Getters, SetTarget and the callback setters use plain Find and so still work on nested
// steps.
Tween* TweenHandle::Find() const {
    return runner_ ? runner_->FindTween(id_) : nullptr;
}

// A tween that is gone gives null silently; the warning is kept for nested ones and names the
// refused call.
Tween* TweenHandle::FindTopLevel(const char* operation) const {
    Tween* tween = Find();
    if (tween && tween->nested) {
        Log::Warning(std::string("Tween ") + operation + ": the tween belongs to a sequence; ignored");
        return nullptr;
    }
    return tween;
}

Tween* TweenHandle::FindSequence(const char* operation) const {
    Tween* tween = FindTopLevel(operation);
    if (tween && !tween->isSequence) {
        Log::Warning(std::string("Tween ") + operation + ": not a sequence; ignored");
        return nullptr;
    }
    return tween;
}

bool TweenHandle::IsPlaying() const {
    const Tween* tween = Find();
    // Also true during the delay, since playing is set from the start.
    return tween && tween->playing && !tween->complete;
}

bool TweenHandle::IsComplete() const {
    const Tween* tween = Find();
    return tween && tween->complete;
}

float TweenHandle::GetDuration(bool includeLoops) const {
    const Tween* tween = Find();
    if (!tween) return 0.0f;
    // Infinite for endless loops; the delay is left out either way.
    return includeLoops ? tween->GetFullDuration() : tween->duration;
}

float TweenHandle::GetElapsed() const {
    const Tween* tween = Find();
    return tween ? tween->elapsed : 0.0f;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tween* tween = FindTopLevel("SetDelay")) tween->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* tween = FindTopLevel("SetEase")) tween->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* tween = FindTopLevel("SetLoops")) {
        // Any negative count becomes -1 and 0 becomes 1, so at least one pass runs.
        tween->loops = loops < 0 ? -1 : std::max(1, loops);
        tween->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(UpdateType type) {
    if (Tween* tween = FindTopLevel("SetUpdate")) tween->updateType = type;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* key, std::function<bool()> isAlive) {
    // Nested steps are accepted because RenderTimeline asks each child for its own target.
    if (Tween* tween = Find()) {
        tween->targetKey = key;
        tween->isTargetAlive = std::move(isAlive);
    }
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (Tween* tween = FindTopLevel("SetAutoKill")) tween->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (Tween* tween = Find()) tween->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Tween* tween = Find()) tween->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::Append(const TweenHandle& step) {
    if (Tween* sequence = FindSequence("Append")) {
        const float start = sequence->duration;
        // The start is read before adoption, which may change the sequence's duration. It is
        // stored on success alone, so after a refused step Join still lines up with the last
        // accepted one.
        if (runner_->AdoptIntoSequence(*sequence, step.id_, start)) sequence->lastAppendStart = start;
    }
    return *this;
}

TweenHandle& TweenHandle::Join(const TweenHandle& step) {
    if (Tween* sequence = FindSequence("Join"))
        runner_->AdoptIntoSequence(*sequence, step.id_, sequence->lastAppendStart);
    return *this;
}

TweenHandle& TweenHandle::Insert(float atSeconds, const TweenHandle& step) {
    if (Tween* sequence = FindSequence("Insert")) runner_->AdoptIntoSequence(*sequence, step.id_, atSeconds);
    return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
    // The timeline is fixed once the sequence has begun. With duration 2, an interval of 1 makes
    // it 3 and sets lastAppendStart to 2, so a following Join starts along with the pause, not
    // after it.
    if (Tween* sequence = FindSequence("AppendInterval"); sequence && !sequence->begun) {
        sequence->lastAppendStart = sequence->duration;
        sequence->duration += std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
    // Sits at the current end and leaves lastAppendStart alone, so a later Join still starts with
    // the last appended step.
    if (Tween* sequence = FindSequence("AppendCallback"))
        InsertCallback(sequence->duration, std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::InsertCallback(float atSeconds, std::function<void()> callback) {
    Tween* sequence = FindSequence("InsertCallback");
    // An empty function is refused because RenderTimeline recognises callback items by their
    // callback being set.
    if (!sequence || sequence->begun || !callback) return *this;
    Tween::SequenceItem item;
    item.start = std::max(0.0f, atSeconds);
    item.callback = std::move(callback);
    // A callback at 3 stretches a sequence of 2 to 3; otherwise the timeline would end before
    // reaching it.
    sequence->duration = std::max(sequence->duration, item.start);
    // Items stay in call order, not time order, so callbacks falling due in the same frame fire in
    // the order they were added.
    sequence->items.push_back(std::move(item));
    return *this;
}

void TweenHandle::Kill(bool complete) {
    Tween* tween = FindTopLevel("Kill");
    if (!tween) return;
    // Completion comes first, because CompleteNow ignores a tween already marked killed.
    if (complete) tween->CompleteNow(true);
    tween->killed = true;
}

void TweenHandle::Complete(bool fireCallback) {
    if (Tween* tween = FindTopLevel("Complete")) tween->CompleteNow(fireCallback);
}

void TweenHandle::Restart() {
    if (Tween* tween = FindTopLevel("Restart")) tween->Restart();
}

void TweenHandle::Pause() {
    if (Tween* tween = FindTopLevel("Pause")) tween->playing = false;
}

void TweenHandle::Play() {
    // Lifts a pause but does not clear complete, so a finished tween needs Restart to run again.
    if (Tween* tween = FindTopLevel("Play")) tween->playing = true;
}

// The callers have already passed FindTopLevel, so plain Find is enough. A negative duration, the
// default, keeps the current one; 0 is accepted and makes the next render land on the end value.
void TweenHandle::RestartWithDuration(float newDuration) {
    Tween* tween = Find();
    if (!tween) return;
    if (newDuration >= 0.0f) tween->duration = newDuration;
    tween->Restart();
}

}  // namespace engine
