// SimplePoolContainersManager: containers by template id.
#include "core/SimplePoolContainersManager.h"

#include "core/SimplePool.h"

namespace drapa {

using engine::GameObject;

void SimplePoolContainersManager::CreatePool(GameObject* prefab) {
    // Only the container is made; SimplePool gets its pool at the first preload or spawn.
    GetPoolContainer(prefab);
}

engine::Transform* SimplePoolContainersManager::GetPoolContainer(GameObject* prefab) {
    if (!prefab) return nullptr;
    auto& slot = poolContainersDict[prefab->GetInstanceID()];
    // An empty slot means either a template seen for the first time or a container destroyed
    // since; both get a new container.
    if (!slot) {
        GameObject* container = GameObject::Create(prefab->name() + "Container", transform());
        slot = container;
    }
    return slot->transform();
}

void SimplePoolContainersManager::PreloadWithContainer(GameObject* prefab, int amount) {
    SimplePool::Preload(prefab, GetPoolContainer(prefab), amount);
}

void SimplePoolContainersManager::DestroyAllPools() {
    for (auto& [id, container] : poolContainersDict)
        if (container) engine::Destroy(container.Get());
    poolContainersDict.clear();
}

void SimplePoolContainersManager::RefreshPools() {
    // Balls are dropped while their containers still exist, and rebuilt after the map is cleared
    // so that they get new containers. Calling an unset std::function would throw, hence the
    // tests.
    if (removeAllBalls) removeAllBalls();
    DestroyAllPools();
    if (refreshBalls) refreshBalls();
}

}  // namespace drapa
