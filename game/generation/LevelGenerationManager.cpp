// LevelGenerationManager: creation, lookups and clears.
#include "game/generation/LevelGenerationManager.h"

#include "engine/core/Log.h"
#include "game/flow/LevelManager.h"

namespace drapa {

// Joins a provider, which picks the template for a level number, to a generator, which copies it
// and keeps the copies. Awake registers the instance, offers the provider an editor level and then
// initializes both; before that, templates and copies come back as null. Calls without a level
// number use the LevelManager's level, or 1 when there is no manager. A missing provider or
// generator yields null, false or no action.
int LevelGenerationManager::CurrentLevel() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->Level() : 1;
}

void LevelGenerationManager::Awake() {
    Base::Awake();
    S_Singleton = std::make_unique<ComponentSingletonEmbedded<LevelGenerationManager>>(this);
    if (Instance() != this) return;  // a later set: its object is on its way out
    if (engine::GameObject* editor = EditorLevel.Get()) {
        for (engine::Transform* child : editor->transform()->children()) {
            if (child->gameObject()->activeInHierarchy()) {
                if (LevelProvider* p = provider.Get()) p->AddEditorLevel(editor);
                // Hides the scene original so that it does not stand beside its copies; the
                // generator switches each copy back on. One active child is enough, and stopping
                // here keeps the editor level from being added twice.
                editor->SetActive(false);
                break;
            }
        }
    }
    if (LevelProvider* p = provider.Get()) p->Initialize();
    if (LevelGenerator* g = generator.Get()) g->Initialize();
}

engine::GameObject* LevelGenerationManager::GetTemplate() {
    LevelProvider* p = provider.Get();
    return p ? p->Provide() : nullptr;
}

engine::GameObject* LevelGenerationManager::GetTemplate(int level) {
    LevelProvider* p = provider.Get();
    return p ? p->Provide(level) : nullptr;
}

// The provider and the generator each look up the current level here. If no template is found, the
// generator logs it and returns null.
engine::GameObject* LevelGenerationManager::GenerateLevel() {
    LevelGenerator* g = generator.Get();
    LevelProvider* p = provider.Get();
    return g && p ? g->Generate(p->Provide()) : nullptr;
}

engine::GameObject* LevelGenerationManager::GenerateLevel(int level) {
    LevelGenerator* g = generator.Get();
    LevelProvider* p = provider.Get();
    return g && p ? g->Generate(p->Provide(level), level) : nullptr;
}

const LevelGenerator::LevelList* LevelGenerationManager::GetLevels() {
    return GetLevels(CurrentLevel());
}

const LevelGenerator::LevelList* LevelGenerationManager::GetLevels(int level) {
    LevelGenerator* g = generator.Get();
    return g ? g->GetLevels(level) : nullptr;
}

engine::GameObject* LevelGenerationManager::GetLevel() {
    return GetLevel(CurrentLevel());
}

engine::GameObject* LevelGenerationManager::GetLevel(int level) {
    LevelGenerator* g = generator.Get();
    return g ? g->GetLevel(level) : nullptr;
}

void LevelGenerationManager::Clear(int level) {
    if (LevelGenerator* g = generator.Get()) g->Clear(level);
}

void LevelGenerationManager::Clear(float seconds, int level) {
    StartCoroutine(DelayedClear(seconds, level));
}

bool LevelGenerationManager::ClearFirst() {
    return ClearFirst(CurrentLevel());
}

bool LevelGenerationManager::ClearFirst(int level) {
    LevelGenerator* g = generator.Get();
    return g && g->ClearFirst(level);
}

// The argument type selects the overload: ClearFirst(2) clears from level 2 at once, while
// ClearFirst(2.0f) waits two seconds. The current level is read now, so a level change during the
// wait does not alter the target.
void LevelGenerationManager::ClearFirst(float seconds) {
    ClearFirst(seconds, CurrentLevel());
}

void LevelGenerationManager::ClearFirst(float seconds, int level) {
    StartCoroutine(DelayedClearFirst(seconds, level));
}

// Looks the level up after the wait, so copies generated meanwhile are destroyed too.
engine::Routine LevelGenerationManager::DelayedClear(float seconds, int level) {
    co_await engine::WaitForSeconds{seconds};
    Clear(level);
}

engine::Routine LevelGenerationManager::DelayedClearFirst(float seconds, int level) {
    co_await engine::WaitForSeconds{seconds};
    ClearFirst(level);
}

// Falls back to the manager's own transform while nothing has been collected.
engine::Transform* LevelGenerationManager::EndPoint() {
    generation::Collector* c = BaseCollector();
    engine::GameObject* last = c ? c->LastCollectedEntity() : nullptr;
    return last ? last->transform() : transform();
}

void LevelGenerationManager::ResetGeneration() {
    if (LevelProvider* p = provider.Get()) p->ResetState();
    if (LevelGenerator* g = generator.Get()) g->ResetPosition();
}

}  // namespace drapa
