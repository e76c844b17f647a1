// AmountGenerationModifier: the level's piece batch and its clearing.
#include "game/generation/AmountGenerationModifier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelManager.h"
#include "game/generation/GenerationManager.h"

namespace drapa {

// Clearing and batch generation go through the general IGenerationManager, while the finish and
// the reset need the concrete GenerationManager that this cast supplies. A manager of another type
// logs an error and gives null, so those two steps are skipped and the rest still runs. The level
// manager listeners live from OnEnable to OnDisable.
GenerationManager* AmountGenerationModifier::Manager() const {
    auto* m = dynamic_cast<GenerationManager*>(generationManager());
    if (!m && generationManager())
        engine::Log::Error("AmountGenerationModifier on " + gameObject()->name() +
                           ": its manager is not a GenerationManager");
    return m;
}

void AmountGenerationModifier::OnEnable() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // Keeps the instance subscribed to, so that OnDisable removes the ids from that same object.
    levelManager_ = lm;
    initListener_ = lm->OnLevelInit.Add([this] { OnLevelInit(); });
    completeListener_ = lm->OnLevelComplete.Add([this] { OnLevelComplete(); });
}

void AmountGenerationModifier::OnDisable() {
    if (auto* lm = static_cast<LevelManager*>(levelManager_.Get())) {
        lm->OnLevelInit.Remove(initListener_);
        lm->OnLevelComplete.Remove(completeListener_);
    }
    levelManager_.Reset();
}

void AmountGenerationModifier::Start() {
    // The flag is only raised here, so a true set in the scene data also holds inside a generated
    // level.
    if (!gameObject()->GetComponentInParent<LevelInfo>()) shouldGenerateOnInit = true;
    Generate();
}

void AmountGenerationModifier::Generate() {
    generation::IGenerationManager* m = generationManager();
    if (!m) return;
    std::function<void()> completion;
    // With GenerateFinish off the completion stays empty, and neither the finish nor
    // LevelGenerated is called from here.
    if (GenerateFinish) {
        // The batch can outlast this modifier, so the completion tests this reference before it
        // touches a member.
        engine::Ref<engine::Component> self(this);
        completion = [this, self] {
            if (!self) return;
            if (GenerationManager* gm = Manager()) gm->GenerateFinish();
            if (LevelManager* lm = LevelManager::Instance()) lm->LevelGenerated();
        };
    }
    m->Generate(NumberOfTemplates, std::move(completion));
}

void AmountGenerationModifier::OnLevelInit() {
    if (shouldGenerateOnInit) Generate();
}

void AmountGenerationModifier::OnLevelComplete() {
    if (generation::IGenerationManager* m = generationManager()) m->Clear();
    if (GenerationManager* gm = Manager()) gm->ResetGeneration();
}

void AmountGenerationModifier::OnDestroy() {
    if (generation::IGenerationManager* m = generationManager()) m->Clear();
}

}  // namespace drapa
