// LevelGenerationManager: one per level set; the first one created becomes the game's level
// assembly singleton and survives scene loads. Gives the template and the generated level object
// for a level number, and clears levels now or after a delay. An editor level laid out in the scene
// replaces every level while one of its children is active.
// Depends on GenericGenerationManager, LevelProvider, LevelGenerator, ComponentSingletonEmbedded.
#pragma once

#include <memory>

#include "core/ComponentSingletonEmbedded.h"
#include "game/generation/GenericGenerationManager.h"
#include "game/generation/LevelGenerator.h"
#include "game/generation/LevelProvider.h"

namespace drapa {

class LevelGenerationManager final
    : public generation::GenerationManager<LevelGenerationManager, LevelProvider, LevelGenerator,
                                           engine::GameObject*, engine::GameObject*> {
public:
    static constexpr const char* kTypeName = "LevelGenerationManager";
    using Base = generation::GenerationManager<LevelGenerationManager, LevelProvider, LevelGenerator,
                                               engine::GameObject*, engine::GameObject*>;
    using Base::Clear;
    using Base::Generate;

    engine::Ref<engine::GameObject> EditorLevel;

    static LevelGenerationManager* Instance() {
        return ComponentSingletonEmbedded<LevelGenerationManager>::Instance();
    }

    engine::GameObject* GetTemplate();
    engine::GameObject* GetTemplate(int level);
    // Without events: the level copy for the current / given level.
    engine::GameObject* GenerateLevel();
    engine::GameObject* GenerateLevel(int level);
    const LevelGenerator::LevelList* GetLevels();
    const LevelGenerator::LevelList* GetLevels(int level);
    engine::GameObject* GetLevel();
    engine::GameObject* GetLevel(int level);
    template <class T>
    T* GetLevel() {
        LevelGenerator* g = generator.Get();
        return g ? g->GetLevel<T>(CurrentLevel()) : nullptr;
    }
    template <class T>
    T* GetLevel(int level) {
        LevelGenerator* g = generator.Get();
        return g ? g->GetLevel<T>(level) : nullptr;
    }
    void Clear(int level);
    void Clear(float seconds, int level);
    bool ClearFirst();
    bool ClearFirst(int level);
    void ClearFirst(float seconds);
    void ClearFirst(float seconds, int level);
    engine::Transform* EndPoint() override;
    void ResetGeneration();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<LevelGenerationManager>& b) {
        b.Base<Base>().Field("EditorLevel", &LevelGenerationManager::EditorLevel);
    }

private:
    static int CurrentLevel();
    engine::Routine DelayedClear(float seconds, int level);
    engine::Routine DelayedClearFirst(float seconds, int level);

    std::unique_ptr<ComponentSingletonEmbedded<LevelGenerationManager>> S_Singleton;
};

}  // namespace drapa
