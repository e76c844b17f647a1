// SingletonRegistry: the list of cache resets.
#include "core/SingletonRegistry.h"

#include <vector>

namespace drapa {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void SingletonRegistry::AddReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void SingletonRegistry::ResetAll() {
    for (auto& reset : Resets())
        reset();
}

}  // namespace drapa
