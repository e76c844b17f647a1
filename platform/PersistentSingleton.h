// PersistentSingleton<T>: a bridge manager reached through T::Instance(), created on first use as a
// new object that survives scene loads. It logs "Instance Name: " + the type name when it makes
// one, and "More than 1!" when the scenes hold several (the first is kept). Without a world (a
// plain unit test) there is no instance and callers skip the call.
// Depends on core/SingletonRegistry, engine/core/World, engine/runtime/Behaviour.
#pragma once

#include <string>

#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/runtime/Behaviour.h"

namespace drapa::Orbo {

template <class T>
class PersistentSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        RegisterSingletonReset<PersistentSingleton<T>>(&InitStateOnLoad);
        if (T* t = instance_.Get()) return t;
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        const auto found = world->FindObjectsOfType<T>(true);
        if (found.size() > 1) engine::Log::Error("More than 1!");
        if (!found.empty()) {
            instance_ = found.front();
            return found.front();
        }
        engine::GameObject* go = world->CreateObject(T::kTypeName);
        world->DontDestroyOnLoad(go);
        engine::Log::Info(std::string("Instance Name: ") + T::kTypeName);
        T* t = go->AddComponent<T>();
        instance_ = t;
        return t;
    }
    static void InitStateOnLoad() { instance_.Reset(); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace drapa::Orbo
