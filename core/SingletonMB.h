// SingletonMB<T>: a view singleton whose lookup runs under a class-wide lock and warns
// "There is more than one manager of this type in this scene : <type>" when the scenes hold several.
// While the application quits it hands out nothing, so late callers do not revive a dying view.
// Depends on engine/runtime/Behaviour, engine/core/World, engine/core/Log.
#pragma once

#include <mutex>
#include <typeinfo>

#include "core/SingletonRegistry.h"
#include "core/TypeNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

template <class T>
class SingletonMB : public engine::Behaviour {
public:
    static T* Instance() {
        RegisterSingletonReset<SingletonMB<T>>(&InitStateOnLoad);
        std::lock_guard<std::mutex> guard(lock);
        if (isQuitting) return nullptr;
        if (!instance) {
            instance = engine::FindObjectOfType<T>();
            if (engine::World::Current().FindObjectsOfType<T>().size() > 1)
                engine::Log::Warning("There is more than one manager of this type in this scene : " +
                                     ShortTypeName(typeid(T)));
        }
        return instance.Get();
    }
    static void SetActive(bool active) {
        if (T* t = Instance()) t->gameObject()->SetActive(active);
    }
    static void InitStateOnLoad() {
        instance.Reset();
        isQuitting = false;
    }
    static bool IsQuitting() { return isQuitting; }

protected:
    virtual void OnDestroySpecific() {}
    void OnDestroy() override { OnDestroySpecific(); }
    void OnApplicationQuit() override { isQuitting = true; }

private:
    static inline engine::Ref<T> instance;
    static inline std::mutex lock;
    static inline bool isQuitting = false;
};

}  // namespace drapa
