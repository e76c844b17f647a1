// ComponentSingletonEmbedded<T>: a singleton held by its component rather than being one. The first
// creator becomes the instance, leaves its parent and survives scene loads; any later creator's whole
// object is destroyed. Instance() never searches.
// Depends on engine/core/World.
#pragma once

#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace drapa {

template <class T>
class ComponentSingletonEmbedded {
public:
    explicit ComponentSingletonEmbedded(T* creator) {
        RegisterSingletonReset<ComponentSingletonEmbedded<T>>(&InitStateOnLoad);
        if (!creator) return;
        if (!S_Instance) {
            S_Instance = creator;
            creator->transform()->SetParent(nullptr, true);
            engine::DontDestroyOnLoad(creator->gameObject());
        } else if (S_Instance.Get() != creator) {
            engine::Destroy(creator->gameObject());
        }
    }
    static T* Instance() { return S_Instance.Get(); }
    static void InitStateOnLoad() { S_Instance.Reset(); }

private:
    static inline engine::Ref<T> S_Instance;
};

}  // namespace drapa
