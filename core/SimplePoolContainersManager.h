// SimplePoolContainersManager: one empty "<template>Container" object per template under the
// manager, so pooled instances stay tidy in the scene. Rebuilding the pools after a skin change
// asks the current drapa to drop and rebuild its balls through two hooks the player code installs
// (the shared services cannot see the game).
// Depends on ComponentSingleton, SimplePool.
#pragma once

#include <functional>
#include <unordered_map>

#include "core/ComponentSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace drapa {

class SimplePoolContainersManager : public ComponentSingleton<SimplePoolContainersManager> {
public:
    static constexpr const char* kTypeName = "SimplePoolContainersManager";

    void CreatePool(engine::GameObject* prefab);
    engine::Transform* GetPoolContainer(engine::GameObject* prefab);
    void PreloadWithContainer(engine::GameObject* prefab, int amount);
    void DestroyAllPools();
    void RefreshPools();

    // Set by the player code: the current drapa's RemoveAllBalls and RefreshBalls.
    static inline std::function<void()> removeAllBalls;
    static inline std::function<void()> refreshBalls;

    static void ResetContainers() { poolContainersDict.clear(); }

private:
    static inline std::unordered_map<int, engine::Ref<engine::GameObject>> poolContainersDict;
};

}  // namespace drapa
