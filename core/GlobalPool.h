// GlobalPool<T>: a keyed first-in-first-out pool of instances of T (a GameObject or a component
// type), shared by key. Instances destroyed while pooled are skipped. Depends on engine/core.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"

namespace drapa {

template <class T>
class GlobalPool {
public:
    static T* Get(const std::string& key, const T* prefab, const std::function<void(T*)>& onGet = {}) {
        auto& queue = poolDirectory[key];
        T* item = nullptr;
        while (!item && !queue.empty()) {
            item = queue.front().Get();
            queue.pop_front();
        }
        if (!item) item = engine::Instantiate(prefab);
        if (item && onGet) onGet(item);
        return item;
    }
    static void Pool(const std::string& key, T* instance, const std::function<void(T*)>& onPool = {}) {
        poolDirectory[key].emplace_back(instance);
        if (onPool) onPool(instance);
    }
    static std::deque<engine::Ref<T>>& GetPool(const std::string& key) { return poolDirectory[key]; }
    static void Reset() { poolDirectory.clear(); }

private:
    static inline std::map<std::string, std::deque<engine::Ref<T>>> poolDirectory;
};

}  // namespace drapa
