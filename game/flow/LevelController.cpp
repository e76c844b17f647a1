// LevelController: the reactions to the level events.
#include "game/flow/LevelController.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "game/flow/LevelManager.h"
#include "game/generation/DifficultyConfig.h"
#include "game/generation/LevelGenerationManager.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/PlayerServices.h"
#include "platform/PreLoader.h"

namespace drapa {

// Connects the level manager's events to the level object and to the player code. Awake installs
// the PlayerServices calls, and OnEnable subscribes to the manager. On init a template is chosen,
// generated and checked, and CurrentLevel then serves as the shared state the other methods read.
// While playing, Update feeds road progress back to the manager; a win or loss is reported, and
// completion clears the generator.
void LevelController::Reflect(engine::TypeBuilder<LevelController>& b) {
    b.Field("MultiplierMaterials", &LevelController::MultiplierMaterials)
        .Field("WaterTranform", &LevelController::WaterTranform)
        .Field("WaterForBonusLevel", &LevelController::WaterForBonusLevel);
}

std::shared_ptr<engine::Material> LevelController::GetMultiplierMaterial(int number) const {
    if (MultiplierMaterials.empty()) return nullptr;
    const int n = int(MultiplierMaterials.size());
    // Wraps in both directions, since % keeps the sign of a negative operand. With 5 materials,
    // number 2 gives index 0, 7 gives 0 again, and 1 gives (-1 + 5) % 5 = 4.
    return MultiplierMaterials[size_t((((number - 2) % n) + n) % n)];
}

DrapaBehaviour* LevelController::CurrentDrapa() const {
    LevelBehaviour* level = CurrentLevel.Get();
    return level ? level->Drapa.Get() : nullptr;
}

void LevelController::Awake() {
    ComponentSingleton::Awake();
    // A duplicate stops here, so only the registered instance installs the calls.
    if (Instance() != this) return;
    // The player code reaches the level through these calls.
    PlayerServices::currentLevel = [] {
        // Instance and level are looked up on every call and nothing is captured, so the call
        // follows each newly built level and yields null when there is none.
        LevelController* lc = Instance();
        LevelBehaviour* level = lc ? lc->CurrentLevel.Get() : nullptr;
        return level ? level->transform() : nullptr;
    };
    PlayerServices::spawnDieParticles = [](engine::MeshRenderer* renderer, const glm::vec3& at) {
        LevelController* lc = Instance();
        if (LevelBehaviour* level = lc ? lc->CurrentLevel.Get() : nullptr)
            level->SpawnDieParticles(renderer, at);
    };
    PlayerServices::spawnHitBurst = [](const glm::vec3& at, int pieces) {
        LevelController* lc = Instance();
        if (LevelBehaviour* level = lc ? lc->CurrentLevel.Get() : nullptr) level->SpawnHitBurst(at, pieces);
    };
    // Each new drapa reads its cruising speed's factor when it is built.
    PlayerServices::difficultySpeedFactor = []() -> std::optional<float> {
        // Read at call time, so a later change of the configuration reaches the next caller. No
        // value means difficulty is switched off, which differs from a factor of 1.
        const DifficultyConfig& difficulty = PreLoader::DifficultyConfig;
        if (!difficulty.UseDifficulty) return std::nullopt;
        return difficulty.Speed();
    };
}

void LevelController::OnDestroy() {
    // A duplicate destroyed while another instance is registered must leave that instance's calls
    // installed. With no instance registered, nobody is left to serve them, so they are cleared
    // too.
    if (Instance() == this || !Instance()) {
        PlayerServices::currentLevel = {};
        PlayerServices::spawnDieParticles = {};
        PlayerServices::spawnHitBurst = {};
        PlayerServices::difficultySpeedFactor = {};
    }
}

void LevelController::OnEnable() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // Remembered so that OnDisable can tell whether the manager it subscribed to is still there.
    levelManager_ = lm;
    auto add = [this](engine::Event<>& e, void (LevelController::*fn)()) {
        // Remove needs the event as well as the id, so both are kept.
        listeners_.emplace_back(&e, e.Add([this, fn] { (this->*fn)(); }));
    };
    add(lm->OnLevelInit, &LevelController::OnLevelInit);
    add(lm->OnLevelStart, &LevelController::OnLevelStart);
    add(lm->OnLevelWin, &LevelController::OnLevelWin);
    add(lm->OnLevelLose, &LevelController::OnLevelLose);
    add(lm->OnLevelComplete, &LevelController::OnLevelComplete);
}

void LevelController::OnDisable() {
    // The stored event pointers lead into the manager's own members, so they are followed only
    // while the manager exists. The list is emptied either way, so that enabling again starts
    // fresh.
    if (levelManager_)
        for (auto& [event, id] : listeners_)
            event->Remove(id);
    listeners_.clear();
    levelManager_.Reset();
}

std::string LevelController::LevelText() {
    LevelManager* lm = LevelManager::Instance();
    return std::to_string(lm ? lm->Level() : 1);
}

void LevelController::OnLevelInit() {
    engine::Physics::SetGravity({0.0f, kLevelGravityY, 0.0f});
    if (LevelManager* lm = LevelManager::Instance()) lm->SetProgress(0.0f);
    LevelGenerationManager* assembly = LevelGenerationManager::Instance();
    if (!assembly || !assembly->provider || !assembly->generator) {
        engine::Log::Error("LevelController: no level generation manager; no level built");
        // Drops the previous level, so that CurrentLevel and CurrentDrapa do not answer with an
        // outdated one.
        CurrentLevel.Reset();
        return;
    }
    engine::GameObject* chosen = assembly->provider->Provide();
    engine::GameObject* level = chosen ? assembly->generator->Generate(chosen) : nullptr;
    // Must be set before LevelProblem runs, which reads CurrentLevel and the drapa through it. A
    // null template skips generation but still reaches that check.
    CurrentLevel = level ? level->GetComponentInChildren<LevelBehaviour>(true) : nullptr;
    if (const std::string problem = LevelProblem(chosen); !problem.empty()) StopForContent(problem);
}

// Checks run from the template inwards and the first failure is returned; each later check relies
// on the earlier ones having passed. An empty string means the level is playable.
std::string LevelController::LevelProblem(engine::GameObject* chosen) const {
    // What the player could not play; each of these once restarted or awaited its level forever.
    if (!chosen) {
        LevelGenerationManager* assembly = LevelGenerationManager::Instance();
        engine::GameObject* list = assembly && assembly->provider ? assembly->provider->gameObject() : nullptr;
        return "the level list '" + (list ? list->name() : std::string("?")) + "' has no level template for it";
    }
    std::string file = engine::Resources::Prefabs().PathOf(chosen);
    // A template without a known prefab path is named by its object instead.
    file = file.empty() ? "level template '" + chosen->name() + "'" : file + ".json";
    if (!CurrentLevel) return file + ": no LevelBehaviour in the level";
    const DrapaBehaviour* drapa = CurrentDrapa();
    if (!drapa) return file + ": the level has no drapa";
    if (!drapa->ColumnTemplate || !drapa->GetBallTemplate())
        return file + ": the drapa has no column or ball template";
    return {};
}

void LevelController::StopForContent(const std::string& problem) {
    engine::Log::Error("LevelController: the content cannot make level " + LevelText() + ": " + problem +
                       "; stopping");
    engine::Application::QuitWithStatus(engine::Application::kContentFailureStatus);
}

void LevelController::OnLevelStart() {
    roadProgress_.Begin(CurrentLevel.Get(), CurrentDrapa());
    if (reportGameStarted) reportGameStarted(LevelText());
}

void LevelController::Update() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !lm->IsPlaying()) return;
    // An empty result from Follow leaves the progress as it is, and an unchanged value is not set
    // again.
    if (auto progress = roadProgress_.Follow(CurrentLevel.Get(), CurrentDrapa()))
        if (*progress != lm->Progress()) lm->SetProgress(*progress);
}

void LevelController::ReportFinished(bool success) const {
    // Without a score provider the report carries a score of 0.
    if (reportGameFinished) reportGameFinished(success, currentScore ? currentScore() : 0, LevelText());
}

void LevelController::OnLevelWin() {
    ReportFinished(true);
}

void LevelController::OnLevelLose() {
    PlayerServices::PlaySound("Die", 5.0f);
    ReportFinished(false);
}

void LevelController::OnLevelComplete() {
    LevelManager* lm = LevelManager::Instance();
    // Depends on the state still being lost when the completion event fires. After a win the score
    // carries over to the next level.
    if (lm && lm->IsLost() && resetScore) resetScore();
    if (LevelGenerationManager* assembly = LevelGenerationManager::Instance())
        if (LevelGenerator* g = assembly->generator.Get()) g->Clear();
}

void LevelController::OnApplicationQuit() {
    LevelManager* lm = LevelManager::Instance();
    // Quitting in mid-level counts as a failed level. Once won or lost, the level is no longer
    // playing, so its end is not reported twice.
    if (lm && lm->IsPlaying()) ReportFinished(false);
}

}  // namespace drapa
