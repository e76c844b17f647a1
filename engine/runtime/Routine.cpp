// Routine and RoutineScheduler: wait bookkeeping and resumption.
#include "engine/runtime/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace detail {
// The wait records the clocks as they stand when the co_await is evaluated, so later checks
// compare against the moment it began. Both counters are stored whatever the kind; `until` is set
// just for the two timed kinds.
RoutineWait StampWait(WaitKind kind, double seconds, std::function<bool()> condition) {
    RoutineWait w;
    w.kind = kind;
    w.frame = Time::frameCount();
    w.fixedStep = Time::fixedStepCount();
    w.condition = std::move(condition);
    // Game time is a float; widening it before the addition keeps the deadline from being rounded
    // to float.
    if (kind == WaitKind::Seconds) w.until = double(Time::time()) + seconds;
    if (kind == WaitKind::RealSeconds) w.until = Time::realtimeSinceStartup() + seconds;
    return w;
}

namespace {
bool WaitOver(const RoutineWait& w, RoutinePhase phase) {
    switch (w.kind) {
        case WaitKind::Start:
            return true;
        case WaitKind::FixedStep:
            // The step count must have risen since the stamp: a wait stamped at step 7 ends in the
            // first FixedStep tick that sees 8 or more.
            return phase == RoutinePhase::FixedStep && Time::fixedStepCount() > w.fixedStep;
        case WaitKind::EndOfFrame:
            // Equality is enough here, so a wait begun during Update of frame 10 ends at the close
            // of frame 10. One begun in the EndOfFrame phase still lasts a frame, because a tick
            // advances a routine once.
            return phase == RoutinePhase::EndOfFrame && Time::frameCount() >= w.frame;
        case WaitKind::Child:
            // No clock ends a Child wait; Advance resumes the parent itself once the child is
            // done.
            return false;
        default:
            break;
    }
    // The rest are checked once a frame after Update, never in the frame the wait began.
    if (phase != RoutinePhase::Update || Time::frameCount() <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        // The slack absorbs float sums: five 0.02 s frames make 0.1 s.
        case WaitKind::Seconds:
            return double(Time::time()) + 1e-5 >= w.until;
        case WaitKind::RealSeconds:
            return Time::realtimeSinceStartup() + 1e-5 >= w.until;
        case WaitKind::Until:
            // Calling an empty std::function would throw, so a missing condition simply ends the
            // wait.
            return !w.condition || w.condition();
        case WaitKind::While:
            return !w.condition || !w.condition();
        default:
            return false;
    }
}
}  // namespace
}  // namespace detail

// Returning normally lets the coroutine go on to its final suspend, so a routine that threw counts
// as done and a waiting parent carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

bool Routine::Advance(RoutinePhase phase) {
    if (done()) return true;
    // Every routine is advanced several times a frame: walk the child links instead of collecting
    // them, so that no tick allocates.
    promise_type* const root = &handle_.promise();
    auto waitingChild = [](const promise_type* p) {
        return p->wait.kind == detail::WaitKind::Child ? p->child : nullptr;
    };
    promise_type* inner = root;
    // Only the innermost routine has a wait of its own to test; those above it are held by their
    // child links.
    while (promise_type* c = waitingChild(inner))
        inner = c;
    if (!detail::WaitOver(inner->wait, phase)) return false;
    auto h = std::coroutine_handle<promise_type>::from_promise(*inner);
    h.resume();
    // A finished child hands control straight back to its parent, in the same tick.
    while (h.done() && inner != root) {
        promise_type* parent = root;
        // Promises keep no link to their parent, so it is found by walking down again from the
        // root.
        while (parent && waitingChild(parent) != inner)
            parent = waitingChild(parent);
        if (!parent) break;  // the links changed under the child: nothing to hand back to
        inner = parent;
        h = std::coroutine_handle<promise_type>::from_promise(*inner);
        // Cleared before resuming, because the parent's awaiter owns the child and destroys its
        // frame as the co_await expression ends.
        h.promise().child = nullptr;
        h.resume();
    }
    return done();
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

// The entry is listed before its first run, so a routine that stops itself there is found. The raw
// pointer survives nested starts: growing the vector moves the unique_ptrs, not the entries.
Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owned = owner != nullptr;
    if (owner) entry->owner = owner->handle();
    entry->routine = std::move(routine);
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    e->running = true;
    ++ticking_;
    e->routine.ResumeOnce();
    --ticking_;
    e->running = false;
    const uint64_t id = e->id;
    // Covers both finishing without a wait and being stopped during the first run.
    if (e->routine.done() || e->stopped) {
        e->stopped = true;
        dirty_ = true;
        if (ticking_ == 0) Compact();
        return {};
    }
    return {id};
}

void RoutineScheduler::Stop(Coroutine c) {
    for (auto& e : entries_) {
        if (e->id != c.id || e->stopped) continue;
        e->stopped = true;
        dirty_ = true;
    }
    if (ticking_ == 0) Compact();
}

// Matches by handle; routines started without an owner are left alone.
void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner) return;
    const Handle h = owner->handle();
    for (auto& e : entries_) {
        if (e->owned && e->owner == h && !e->stopped) {
            e->stopped = true;
            dirty_ = true;
        }
    }
    if (ticking_ == 0) Compact();
}

// `ticking_` is a depth, since a routine may call Start while being ticked. Compaction waits until
// it returns to 0, which keeps indexes and entries valid.
void RoutineScheduler::Tick(RoutinePhase phase) {
    ++ticking_;
    // Routines started during the tick wait for the next one.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped) continue;
        Component* owner = e->owned ? detail::ResolveComponent(e->owner) : nullptr;
        if (e->owned && (!owner || owner->isDestroyed())) {
            e->stopped = true;  // the owner is going or gone
            dirty_ = true;
            continue;
        }
        e->running = true;
        const bool finished = e->routine.Advance(phase);
        e->running = false;
        if (finished) {
            e->stopped = true;
            dirty_ = true;
        }
    }
    --ticking_;
    if (ticking_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    // Reset first, so a stop made by a destructor below can mark the list again.
    dirty_ = false;
    // Move the dead out first: destroying a frame may run destructors that start or stop routines.
    std::vector<std::unique_ptr<Entry>> dead;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) {
        return !e->stopped || e->running;
    });
    for (auto it = keep; it != entries_.end(); ++it)
        dead.push_back(std::move(*it));
    entries_.erase(keep, entries_.end());
    // The frames die only now, when `entries_` is consistent and can take nested calls.
    dead.clear();
}

bool RoutineScheduler::IsRunning(Coroutine c) const {
    // An entry stopped but not yet compacted already reads as not running.
    for (const auto& e : entries_)
        if (e->id == c.id) return !e->stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        n += e->stopped ? 0 : 1;
    return n;
}

// `nextId_` is not reset, so an old Coroutine cannot match a later routine.
void RoutineScheduler::Clear() {
    for (auto& e : entries_)
        e->stopped = true;
    dirty_ = true;
    if (ticking_ == 0) Compact();
}

}  // namespace engine
