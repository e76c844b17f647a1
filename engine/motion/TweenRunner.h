// TweenRunner: owns every tween, ticks them with game and real time, and kills or completes them by
// target key. One per application; it must outlive the handles that name it. Depends on Tween and Log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/motion/Tween.h"
#include "engine/motion/TweenHandle.h"

namespace engine {

class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // A tween of `duration` seconds over the track; it starts on the next Update.
    TweenHandle CreateTween(std::unique_ptr<TweenTrack> track, float duration);
    // A tween with no value: only its clock and callbacks (delayed calls, timers).
    TweenHandle CreateTimer(float duration);
    TweenHandle CreateSequence();

    // gameDelta is scaled time (0 while the game is frozen); realDelta is unscaled.
    void Update(float gameDelta, float realDelta);

    // complete: jump to the end and fire on-complete first. Returns how many tweens were hit.
    int KillTweensOf(const void* targetKey, bool complete = false);
    int CompleteTweensOf(const void* targetKey, bool fireCallbacks = true);
    void KillAll(bool complete = false);
    int CountTweensOf(const void* targetKey) const;
    int CountActive() const;

    // The live tween with that id, or null once it was killed or finished.
    Tween* FindTween(uint64_t id) const;
    // Moves a tween that has not started into a sequence at `start` seconds. False (and a log line) when
    // the tween is gone, running, already nested, or the sequence itself.
    bool AdoptIntoSequence(Tween& sequence, uint64_t childId, float start);

    // Shakes draw their jitter from this generator, so runs are repeatable.
    void SetRandomSeed(uint32_t seed) { random_.seed(seed); }
    uint32_t DrawSeed() { return static_cast<uint32_t>(random_()); }

private:
    TweenHandle AddTween(std::unique_ptr<Tween> tween);
    void RemoveKilled();
    void ForgetTween(const Tween& tween);
    template <class Visit>
    int VisitTweensOf(const void* targetKey, Visit visit);

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::unordered_map<uint64_t, Tween*> byId_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
    std::mt19937 random_{0x5eedu};
};

}  // namespace engine
