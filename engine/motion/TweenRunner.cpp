// TweenRunner: tween ownership and the per-frame tick. Killed tweens are only freed after the tick, so a
// callback may kill any tween (itself included) safely. Depends on Tween and Log.
#include "engine/motion/TweenRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Owns the tweens in tweens_ and ticks them, with byId_ as a second, non-owning index for looking
// them up by the id a handle carries. Creation registers a tween in both. Joining a sequence moves
// ownership into the sequence's items, while the index entry stays, because the heap address does
// not change. Killing only sets a flag; RemoveKilled erases the index entries before the tweens
// are freed, and does nothing while updating_ is set.
TweenHandle TweenRunner::AddTween(std::unique_ptr<Tween> tween) {
    tween->id = nextId_++;
    Tween* raw = tween.get();
    byId_[raw->id] = raw;
    tweens_.push_back(std::move(tween));
    return {this, raw->id};
}

TweenHandle TweenRunner::CreateTween(std::unique_ptr<TweenTrack> track, float duration) {
    auto tween = std::make_unique<Tween>();
    tween->track = std::move(track);
    // A negative or NaN duration becomes 0, since std::max keeps its first argument when the
    // comparison fails.
    tween->duration = std::max(0.0f, duration);
    return AddTween(std::move(tween));
}

TweenHandle TweenRunner::CreateTimer(float duration) {
    return CreateTween(nullptr, duration);
}

TweenHandle TweenRunner::CreateSequence() {
    auto tween = std::make_unique<Tween>();
    tween->isSequence = true;
    tween->ease = Ease::Linear;
    return AddTween(std::move(tween));
}

void TweenRunner::Update(float gameDelta, float realDelta) {
    if (updating_) {
        Log::Warning("TweenRunner::Update called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    // Tweens created by callbacks during this tick wait for the next one.
    const size_t count = tweens_.size();
    // Indexed access, because a callback that creates a tween can make push_back reallocate the
    // vector; the Tween itself stays put on the heap.
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (!tween) continue;
        tween->Advance(tween->updateType == UpdateType::RealTime ? realDelta : gameDelta);
    }
    updating_ = false;
    RemoveKilled();
}

void TweenRunner::ForgetTween(const Tween& tween) {
    byId_.erase(tween.id);
    // Steps have their own byId_ entries, which would dangle once the sequence that owns them is
    // freed.
    for (const auto& item : tween.items) {
        if (item.tween) ForgetTween(*item.tween);
    }
}

void TweenRunner::RemoveKilled() {
    if (updating_) return;
    auto dead = [this](const std::unique_ptr<Tween>& tween) {
        if (!tween) return true;
        if (!tween->killed) return false;
        ForgetTween(*tween);
        return true;
    };
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), dead), tweens_.end());
}

Tween* TweenRunner::FindTween(uint64_t id) const {
    const auto it = byId_.find(id);
    // A killed tween can stay indexed until the sweep, so it is reported as gone here.
    if (it == byId_.end() || it->second->killed) return nullptr;
    return it->second;
}

bool TweenRunner::AdoptIntoSequence(Tween& sequence, uint64_t childId, float start) {
    Tween* child = FindTween(childId);
    if (!child || child == &sequence || child->nested) {
        Log::Warning("Sequence: the tween to add is gone, nested already, or the sequence itself; skipped");
        return false;
    }
    if (child->begun || child->elapsed > 0.0f) {
        Log::Warning("Sequence: a tween that already runs cannot join a sequence; skipped");
        return false;
    }
    if (sequence.begun) {
        Log::Warning("Sequence: steps cannot be added to a sequence that already runs; skipped");
        return false;
    }
    const auto slot = std::find_if(tweens_.begin(), tweens_.end(),
                                   [child](const std::unique_ptr<Tween>& t) { return t.get() == child; });
    if (slot == tweens_.end()) return false;
    if (child->loops < 0) {
        Log::Warning("Sequence: an endless tween plays once inside a sequence");
        child->loops = 1;
    }
    child->nested = true;
    Tween::SequenceItem item;
    item.start = std::max(0.0f, start);
    item.tween = std::move(*slot);  // the empty slot is dropped after the tick
    // Steps may overlap, so the length is the latest end: a 2 s sequence given a step at 1.5 with
    // a span of 1 becomes 2.5 s, while the same step at 0.5 leaves it at 2.
    sequence.duration = std::max(sequence.duration, item.start + child->GetSpan());
    sequence.items.push_back(std::move(item));
    RemoveKilled();
    return true;
}

template <class Visit>
int TweenRunner::VisitTweensOf(const void* targetKey, Visit visit) {
    int hits = 0;
    // Steps are visited by pointer collected up front: callbacks may create tweens meanwhile.
    std::vector<Tween*> matches;
    auto collect = [&](auto&& self, Tween& tween) -> void {
        // Returning here skips the steps of a killed sequence too.
        if (tween.killed) return;
        if (tween.targetKey == targetKey) matches.push_back(&tween);
        for (auto& item : tween.items) {
            if (item.tween) self(self, *item.tween);
        }
    };
    for (auto& tween : tweens_) {
        if (tween) collect(collect, *tween);
    }
    for (Tween* tween : matches) {
        // An earlier visit may have killed this one, for example through a completion callback; it
        // is then not counted.
        if (tween->killed) continue;
        visit(*tween);
        ++hits;
    }
    RemoveKilled();
    return hits;
}

int TweenRunner::KillTweensOf(const void* targetKey, bool complete) {
    // Tweens whose key is null would all match, so a null key hits nothing.
    if (!targetKey) return 0;
    return VisitTweensOf(targetKey, [complete](Tween& tween) {
        if (complete) tween.CompleteNow(true);
        tween.killed = true;
    });
}

int TweenRunner::CompleteTweensOf(const void* targetKey, bool fireCallbacks) {
    if (!targetKey) return 0;
    return VisitTweensOf(targetKey, [fireCallbacks](Tween& tween) { tween.CompleteNow(fireCallbacks); });
}

void TweenRunner::KillAll(bool complete) {
    // Only top-level tweens are flagged, as steps are freed with their sequence. The list is
    // copied first because completion callbacks may add to tweens_; tweens they create are not in
    // it and survive.
    std::vector<Tween*> all;
    for (auto& tween : tweens_) {
        if (tween && !tween->killed) all.push_back(tween.get());
    }
    for (Tween* tween : all) {
        if (complete) tween->CompleteNow(true);
        tween->killed = true;
    }
    RemoveKilled();
}

int TweenRunner::CountTweensOf(const void* targetKey) const {
    int count = 0;
    // Walks the index rather than tweens_, so steps inside sequences count as well; CountActive
    // counts a sequence as one.
    for (const auto& [id, tween] : byId_) {
        if (!tween->killed && tween->targetKey == targetKey) ++count;
    }
    return count;
}

int TweenRunner::CountActive() const {
    int count = 0;
    for (const auto& tween : tweens_) {
        if (tween && !tween->killed) ++count;
    }
    return count;
}

}  // namespace engine
