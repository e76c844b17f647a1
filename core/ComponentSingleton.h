// ComponentSingleton<T>: a scene manager reached through T::Instance(). The first T to awake becomes
// the instance; a second one is neither used nor destroyed. A missing or destroyed instance is
// searched for in the loaded scenes; if none is found the lookup logs
// "No controller found for <type>" and returns null; Existing() looks the same way, quietly.
// Depends on engine/runtime/Behaviour, engine/core/World, engine/core/Log.
#pragma once

#include <typeinfo>

#include "core/SingletonRegistry.h"
#include "core/TypeNames.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

template <class T>
class ComponentSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        Touch();
        if (!m_instance) {
            m_instance = engine::FindObjectOfType<T>();
            if (!m_instance) engine::Log::Error("No controller found for " + FullTypeName(typeid(T)));
        }
        return m_instance.Get();
    }
    // The instance if the scene has one, without the missing-controller log (for hot paths that
    // carry on without it).
    static T* Existing() {
        Touch();
        if (!m_instance) m_instance = engine::FindObjectOfType<T>();
        return m_instance.Get();
    }
    static void InitStateOnLoad() { m_instance.Reset(); }

protected:
    void Awake() override {
        Touch();
        if (!m_instance) m_instance = static_cast<T*>(this);
    }

private:
    static void Touch() { RegisterSingletonReset<ComponentSingleton<T>>(&InitStateOnLoad); }
    static inline engine::Ref<T> m_instance;
};

}  // namespace drapa
