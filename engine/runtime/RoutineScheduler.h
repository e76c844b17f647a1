// RoutineScheduler: runs the routines of every component; the frame loop ticks it after the fixed
// steps, after Update and at the end of the frame. A routine belongs to a component and stops
// with it (destroy or deactivation); stopping is safe from inside the routine itself.
// Depends on Routine and the core's handles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Component;

// Names a started routine; an id that has finished or was stopped is simply ignored.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    // Runs the routine up to its first wait; returns a null id when it finished in that run.
    Coroutine Start(Component* owner, Routine routine);
    void Stop(Coroutine coroutine);
    void StopAll(const Component* owner);
    void Tick(RoutinePhase phase);
    bool IsRunning(Coroutine coroutine) const;
    size_t Count() const;
    // Drops every routine (a new world, a test).
    void Clear();

private:
    struct Entry {
        uint64_t id = 0;
        Handle owner;
        bool owned = false;
        bool stopped = false;
        bool running = false;
        Routine routine;
    };
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int ticking_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
