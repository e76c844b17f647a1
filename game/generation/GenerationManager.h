// GenerationManager: the piece-chain manager inside a level template: a scene-object provider and a
// DefaultGenerator, initialised lazily before the first generation, plus the finish at the chain's
// end. Depends on GenericGenerationManager, SceneObjectProvider, DefaultGenerator.
#pragma once

#include <vector>

#include "game/generation/DefaultGenerator.h"
#include "game/generation/GenericGenerationManager.h"
#include "game/generation/SceneObjectProvider.h"

namespace drapa {

class GenerationManager final
    : public generation::GenerationManager<GenerationManager, SceneObjectProvider, DefaultGenerator,
                                           engine::GameObject*, engine::GameObject*> {
public:
    static constexpr const char* kTypeName = "GenerationManager";
    using Base = generation::GenerationManager<GenerationManager, SceneObjectProvider, DefaultGenerator,
                                               engine::GameObject*, engine::GameObject*>;
    using Base::Clear;
    using Base::Generate;

    bool isInitialized = false;
    engine::Ref<engine::GameObject> _finishTemplate;
    // The last finish copy made, where the road ends.
    engine::Ref<engine::GameObject> generatedFinish;

    void InitializeIfNeeded();
    engine::Transform* EndPoint() override;
    engine::Transform* Root() const;
    const std::vector<engine::Ref<engine::GameObject>>& GetGeneratedObjects();
    void ClearFirst();
    void ClearLast();
    // The finish copy, or none when the template has no finish (the level ends with its road).
    engine::GameObject* GenerateFinish();
    void ResetGeneration();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<GenerationManager>& b) {
        b.Base<Base>().Field("_finishTemplate", &GenerationManager::_finishTemplate);
    }
};

}  // namespace drapa
