// AmountGenerationModifier: generates NumberOfTemplates pieces (then the finish and the level's
// "generated" notice) on its first frame; at level completion clears and resets its manager, and
// clears once more when destroyed. Outside a generated level it also regenerates at every level
// initialisation. Depends on GenerationManagerModifier, GenerationManager, LevelManager.
#pragma once

#include "engine/core/Event.h"
#include "game/generation/GenerationManagerModifier.h"

namespace drapa {

class GenerationManager;

class AmountGenerationModifier : public GenerationManagerModifier {
public:
    static constexpr const char* kTypeName = "AmountGenerationModifier";

    int NumberOfTemplates = 1;
    bool GenerateFinish = true;
    bool shouldGenerateOnInit = false;

    void Generate();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<AmountGenerationModifier>& b) {
        // A piece is built a frame; a level of more than this many never finishes loading.
        b.Field("NumberOfTemplates", &AmountGenerationModifier::NumberOfTemplates)
            .Within(0, 1000)
            .Field("GenerateFinish", &AmountGenerationModifier::GenerateFinish)
            .Field("shouldGenerateOnInit", &AmountGenerationModifier::shouldGenerateOnInit);
    }

private:
    GenerationManager* Manager() const;
    void OnLevelInit();
    void OnLevelComplete();

    engine::ListenerId initListener_ = 0;
    engine::ListenerId completeListener_ = 0;
    engine::Ref<engine::Component> levelManager_;
};

}  // namespace drapa
