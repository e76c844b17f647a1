// TweenHandle: the caller's name for a tween (runner plus id). Every call checks that the tween still
// lives, so a handle kept after its tween finished or was killed is harmless. Depends on Tween.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/motion/Tween.h"

namespace engine {

class TweenRunner;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenRunner* runner, uint64_t id) : runner_(runner), id_(id) {}

    uint64_t GetId() const { return id_; }
    // Alive: not killed and not finished-and-removed.
    bool IsActive() const { return Find() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    float GetDuration(bool includeLoops = true) const;
    float GetElapsed() const;

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // loops: passes in all, -1 for ever. Yoyo plays every second pass backwards.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetUpdate(UpdateType type);
    // The key groups tweens for kill and complete; isAlive (optional) is asked before every step, and a
    // tween whose target is gone stops without touching it or calling back.
    TweenHandle& SetTarget(const void* key, std::function<bool()> isAlive = {});
    // Off: the tween stays after it ends (paused at the end) so it can be restarted.
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    // Sequences: the tween is moved into this sequence and can no longer be driven on its own.
    TweenHandle& Append(const TweenHandle& tween);
    TweenHandle& Join(const TweenHandle& tween);  // starts with the last appended step
    TweenHandle& Insert(float atSeconds, const TweenHandle& tween);
    TweenHandle& AppendInterval(float seconds);
    TweenHandle& AppendCallback(std::function<void()> callback);
    TweenHandle& InsertCallback(float atSeconds, std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete(bool fireCallback = true);
    void Restart();
    void Pause();
    void Play();

    // New values for a plain value tween; restarts it. False when the tween is gone or of another type.
    template <class T>
    bool ChangeValues(T from, T to, float newDuration = -1.0f) {
        auto* track = FindValueTrack<T>();
        if (!track) return false;
        track->ChangeValues(from, to);
        RestartWithDuration(newDuration);
        return true;
    }
    template <class T>
    bool ChangeEndValue(T to, float newDuration = -1.0f, bool snapStartValue = true) {
        auto* track = FindValueTrack<T>();
        if (!track) return false;
        track->ChangeEndValue(to, snapStartValue);
        if (Tween* tween = Find(); tween && snapStartValue) tween->begun = false;
        RestartWithDuration(newDuration);
        return true;
    }

private:
    Tween* Find() const;
    // Configuration is refused for nested tweens: the sequence drives them.
    Tween* FindTopLevel(const char* operation) const;
    template <class T>
    ValueTrack<T>* FindValueTrack() const {
        Tween* tween = FindTopLevel("ChangeValues");
        return tween ? dynamic_cast<ValueTrack<T>*>(tween->track.get()) : nullptr;
    }
    void RestartWithDuration(float newDuration);
    Tween* FindSequence(const char* operation) const;

    TweenRunner* runner_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
