// GenerationManager: lazy initialisation, finish, reset.
#include "game/generation/GenerationManager.h"

namespace drapa {

// Runs a piece chain through a provider and a generator, either of which may be absent, so methods
// look the reference up and skip or fall back when it is empty. Awake hooks initialisation onto
// the before-generate event, which makes the first generation set up the provider and then the
// generator.
void GenerationManager::Awake() {
    Base::Awake();
    OnBeforeGenerate.Add([this] { InitializeIfNeeded(); });
}

void GenerationManager::InitializeIfNeeded() {
    if (isInitialized) return;
    // Set before the lookups, so a provider or generator assigned after the first generation is
    // not initialised here.
    isInitialized = true;
    if (SceneObjectProvider* p = provider.Get()) p->Initialize();
    if (DefaultGenerator* g = generator.Get()) g->Initialize();
}

engine::Transform* GenerationManager::EndPoint() {
    DefaultGenerator* g = generator.Get();
    return g ? g->EndPoint() : transform();
}

engine::Transform* GenerationManager::Root() const {
    DefaultGenerator* g = generator.Get();
    return g ? g->Root() : nullptr;
}

const std::vector<engine::Ref<engine::GameObject>>& GenerationManager::GetGeneratedObjects() {
    // A static empty list gives the returned reference something lasting to point to when there is
    // no collector.
    static const std::vector<engine::Ref<engine::GameObject>> kNone;
    generation::Collector* c = BaseCollector();
    return c ? c->Collection() : kNone;
}

void GenerationManager::ClearFirst() {
    if (generation::Collector* c = BaseCollector()) c->ClearFirst();
}

void GenerationManager::ClearLast() {
    if (generation::Collector* c = BaseCollector()) c->ClearLast();
}

engine::GameObject* GenerationManager::GenerateFinish() {
    engine::GameObject* finish = _finishTemplate.Get();
    engine::GameObject* copy = finish ? Generate(finish) : nullptr;
    // Stored even when null, so a failed attempt also forgets the earlier finish.
    generatedFinish = copy;
    return copy;
}

void GenerationManager::ResetGeneration() {
    if (SceneObjectProvider* p = provider.Get()) p->ResetState();
    if (DefaultGenerator* g = generator.Get()) g->ResetPosition();
}

}  // namespace drapa
