// Generator: copies a template into the scene, has its positioner place it relative to the object
// before it and hands it to its collector. The five-parameter form generates and takes the same
// value type. Depends on GenerationInterfaces, Collector, Behaviour.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/generation/Collector.h"
#include "game/generation/GenerationInterfaces.h"

namespace drapa::generation {

template <class TSelf, class TCollector, class TPositioner, class TPositionerData, class TOutValue,
          class TInValue = TOutValue>
class Generator : public engine::Behaviour, public ICollectingGeneratorOf<TOutValue, TInValue> {
public:
    engine::Ref<TCollector> collector;
    std::unique_ptr<TPositioner> positioner;

    TCollector* GetCollector() const { return collector.Get(); }
    TPositioner* Positioner() const { return positioner.get(); }

    Collector* BaseCollector() override { return collector.Get(); }
    void Clear() override {
        if (TCollector* c = collector.Get()) c->Clear();
    }
    void Clear(engine::GameObject* object) override {
        if (TCollector* c = collector.Get()) c->Clear(object);
    }
    void ResetPosition() override = 0;
    virtual void Initialize() {
        if (positioner) positioner->Initialize(static_cast<TSelf*>(this));
    }
    TOutValue Generate(TInValue inValue) override = 0;

    void Awake() override {
        // The collector is normally set in the template; one on the same object serves otherwise.
        if (!collector) collector = GetComponent<TCollector>();
    }

    static void Reflect(engine::TypeBuilder<Generator>& b) { b.Field("collector", &Generator::collector); }
};

}  // namespace drapa::generation
