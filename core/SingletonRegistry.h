// SingletonRegistry: every singleton cache registers its reset here once, so a game load (and each
// test) starts with empty caches, as the per-class InitStateOnLoad resets require.
// Depends on nothing.
#pragma once

#include <functional>

namespace drapa {

class SingletonRegistry {
public:
    // Called once per cache, the first time the cache is touched.
    static void AddReset(std::function<void()> reset);
    // Clears every cache registered so far (the game's load, a new test world).
    static void ResetAll();
};

// Registers `reset` once for the calling template instantiation.
template <class Tag>
void RegisterSingletonReset(void (*reset)()) {
    static const bool registered = [&] {
        SingletonRegistry::AddReset(reset);
        return true;
    }();
    (void)registered;
}

}  // namespace drapa
