// PanelManager: the lookup cache.
#include "engine/ui/PanelManager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {
// Resolves a panel class to its live instance and walks the open panels. Find looks in one shared
// cache keyed by the requested type, then falls back to scanning the current world. The cache
// serves a single world at a time and is emptied when Find sees a different one.
struct Cache {
    const World* world = nullptr;
    std::unordered_map<std::type_index, Ref<PimPanel>> panels;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

PimPanel* PanelManager::Find(std::type_index type, bool (*matches)(PimPanel*), const std::string& name) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Cache& cache = TheCache();
    if (cache.world != world) {
        cache.panels.clear();
        cache.world = world;
    }
    if (auto it = cache.panels.find(type); it != cache.panels.end()) {
        PimPanel* p = it->second.Get();
        // A stale entry is erased and the search goes on to the full scan below.
        if (p && !p->isDestroyed() && matches(p)) return p;
        cache.panels.erase(it);
    }
    PimPanel* found = nullptr;
    for (PimPanel* p : world->FindObjectsOfType<PimPanel>(true)) {
        if (p->isDestroyed() || !matches(p)) continue;
        if (!found) {
            found = p;
        } else {
            Log::Warning("PanelManager: two panels " + name + " ('" + found->transform()->Path() + "' and '" +
                         p->transform()->Path() + "'), using the first");
            break;
        }
    }
    // Misses are not stored, so a panel created later is still found, at the price of a scan per
    // failed lookup.
    if (found) cache.panels[type] = found;
    return found;
}

std::vector<PimPanel*> PanelManager::OpenPanels() {
    std::vector<PimPanel*> out;
    if (World* world = World::CurrentOrNull())
        for (PimPanel* p : world->FindObjectsOfType<PimPanel>(true))
            if (!p->isDestroyed() && p->IsOpen()) out.push_back(p);
    // A stable sort keeps panels with equal sorting orders in the order the scan returned them.
    std::stable_sort(out.begin(), out.end(),
                     [](const PimPanel* a, const PimPanel* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void PanelManager::CloseAll() {
    // The loop runs over its own list, so an OnClose hook that closes another panel does not
    // disturb it; that panel's Close then returns early.
    for (PimPanel* p : OpenPanels())
        p->Close();
}

void PanelManager::ClearCache() {
    TheCache().panels.clear();
    TheCache().world = nullptr;
}

}  // namespace engine::ui
