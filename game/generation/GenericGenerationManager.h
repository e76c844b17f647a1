// generation::GenerationManager: the generic manager component that ties a provider and a generator
// together, raises events around each generation and offers batch, delayed and clearing operations.
// The batch routine makes the first three objects at once and then one per frame, spreading the
// cost of copying templates. Depends on GenerationInterfaces, Behaviour, routines.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Routine.h"
#include "game/generation/GenerationInterfaces.h"

namespace drapa::generation {

// Joins a provider, which supplies data, to a generator, which turns it into a result. A
// generation fires the before event, runs the inline step and fires OnGenerate only if there is a
// result; the batch repeats that path for each item. Clearing is passed on to the generator, at
// once or after a delay. Awake looks the generator up on the object and its children, so calls
// that need it must come later.
template <class TSelf, class TProvider, class TGenerator, class TGenerationData, class TGenerationResult>
class GenerationManager : public engine::Behaviour, public IGenerationManager {
public:
    engine::Ref<TProvider> provider;
    engine::Ref<TGenerator> generator;

    engine::Event<> OnBeforeGenerate;
    engine::Event<TGenerationResult> OnGenerate;

    TProvider* Provider() const { return provider.Get(); }
    void SetProvider(TProvider* p) { provider = p; }
    TGenerator* Generator() const { return generator.Get(); }

    engine::ListenerId AddOnBeforeGenerate(std::function<void()> listener) override {
        return OnBeforeGenerate.Add(std::move(listener));
    }
    void RemoveOnBeforeGenerate(engine::ListenerId id) override { OnBeforeGenerate.Remove(id); }

    void Generate() override {
        // Fired before the provider is asked for data, which leaves listeners time to initialise
        // it or to put another object first.
        OnBeforeGenerate.Fire();
        TGenerationResult result = InlineGenerate();
        if (result) OnGenerate.Fire(result);
    }
    void Generate(int quantity, std::function<void()> onGenerationComplete) override {
        StartCoroutine(BatchRoutine(quantity, std::move(onGenerationComplete)));
    }
    // Without a callback there is nobody to tell, and nothing is generated.
    virtual void Generate(int /*quantity*/) {}
    engine::GameObject* Generate(engine::GameObject* object) override {
        OnBeforeGenerate.Fire();
        // The given object takes the place of provided data, so the provider is not asked and does
        // not advance.
        TGenerationResult result = InlineGenerate(object);
        if (result) OnGenerate.Fire(result);
        return result;
    }

    Collector* BaseCollector() override {
        TGenerator* g = generator.Get();
        return g ? g->BaseCollector() : nullptr;
    }
    void Clear() override {
        if (TGenerator* g = generator.Get()) g->Clear();
    }
    void Clear(float seconds) override { StartCoroutine(DelayedClear(seconds)); }
    void Clear(engine::GameObject* object) override {
        if (TGenerator* g = generator.Get()) g->Clear(object);
    }
    engine::GameObject* Self() override { return gameObject(); }
    engine::Transform* EndPoint() override = 0;

    virtual TGenerationResult InlineGenerate() {
        TProvider* p = provider.Get();
        TGenerator* g = generator.Get();
        // The provider is needed only on this path; the overload taking an object works with a
        // generator alone.
        if (!p || !g) {
            engine::Log::Error("GenerationManager on " + gameObject()->name() + ": no provider or generator");
            return TGenerationResult{};
        }
        return g->Generate(p->Provide());
    }
    virtual TGenerationResult InlineGenerate(engine::GameObject* object) {
        TGenerator* g = generator.Get();
        return g ? g->Generate(static_cast<TGenerationData>(object)) : TGenerationResult{};
    }

    void Awake() override { generator = gameObject()->template GetComponentInChildren<TGenerator>(true); }

    static void Reflect(engine::TypeBuilder<GenerationManager>& b) {
        // Only the provider is a reflected field, since Awake assigns the generator.
        b.Field("provider", &GenerationManager::provider);
    }

private:
    // Parameters are taken by value so that the coroutine keeps its own copies after the caller
    // has returned.
    engine::Routine BatchRoutine(int quantity, std::function<void()> onGenerationComplete) {
        for (int i = 0; i < quantity; ++i) {
            Generate();
            // For a quantity of 5, items 0, 1 and 2 share the first frame, and items 3 and 4 get
            // one each. The wait also follows the last item, so the callback comes a frame after
            // it; with a quantity of 2 or less there is no wait.
            if (i >= 2) co_await engine::WaitForNextFrame{};
        }
        if (onGenerationComplete) onGenerationComplete();
    }
    engine::Routine DelayedClear(float seconds) {
        co_await engine::WaitForSeconds{seconds};
        // The generator is looked up only now, so objects added during the delay are cleared too.
        Clear();
    }
};

}  // namespace drapa::generation
