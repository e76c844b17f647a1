// SimpleSingleton<T>: a component reached through T::Instance(). The first T to awake becomes the
// instance; a second one neither replaces it nor is destroyed. When the cache is empty, Instance()
// searches the loaded scenes. The cache is a generation-checked reference, so a destroyed instance
// reads as missing and is searched for again rather than handed out dangling.
// Depends on engine/runtime/Behaviour, engine/core/World.
#pragma once

#include "core/SingletonRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

template <class T>
class SimpleSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        Touch();
        if (!m_instance) m_instance = engine::FindObjectOfType<T>();
        return m_instance.Get();
    }
    static void InitStateOnLoad() { m_instance.Reset(); }

protected:
    // Subclasses that override Awake call this first.
    void Awake() override {
        Touch();
        if (!m_instance) m_instance = static_cast<T*>(this);
    }

private:
    static void Touch() { RegisterSingletonReset<SimpleSingleton<T>>(&InitStateOnLoad); }
    static inline engine::Ref<T> m_instance;
};

}  // namespace drapa
