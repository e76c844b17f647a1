// DefaultCollector: list operations.
#include "game/generation/DefaultCollector.h"

#include <algorithm>

#include "engine/core/World.h"

namespace drapa::generation {

// Entries stand in generation order, oldest at the front. Each removal takes the entry off the
// list before it asks the engine to destroy the object, so hooks run by the destroy meet a list
// that no longer holds it.
void DefaultCollector::Collect(engine::GameObject* object) {
    collection.emplace_back(object);
}

void DefaultCollector::Clear() {
    // Destroying may run hooks that collect again; work on the list as it was.
    std::vector<engine::Ref<engine::GameObject>> list;
    list.swap(collection);
    for (auto& r : list)
        engine::Destroy(r.Get());
}

void DefaultCollector::Clear(engine::GameObject* object) {
    if (!object) return;
    const engine::Ref<engine::GameObject> ref(object);
    auto it = std::find(collection.begin(), collection.end(), ref);
    // An object this collector does not hold is left alive.
    if (it == collection.end()) return;
    collection.erase(it);
    engine::Destroy(object);
}

void DefaultCollector::ClearFirst() {
    if (collection.empty()) return;
    // Read before the erase, which ends the front reference. An entry whose object is already gone
    // gives null but still leaves the list.
    engine::GameObject* first = collection.front().Get();
    collection.erase(collection.begin());
    engine::Destroy(first);
}

void DefaultCollector::ClearLast() {
    if (collection.empty()) return;
    engine::GameObject* last = collection.back().Get();
    collection.pop_back();
    engine::Destroy(last);
}

engine::GameObject* DefaultCollector::FirstCollectedEntity() const {
    return collection.empty() ? nullptr : collection.front().Get();
}

engine::GameObject* DefaultCollector::LastCollectedEntity() const {
    return collection.empty() ? nullptr : collection.back().Get();
}

}  // namespace drapa::generation
