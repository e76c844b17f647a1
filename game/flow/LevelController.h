// LevelController: turns the level state machine's events into a playable level: a fresh level
// copy (road, pieces, drapa) at every initialisation, start and end reports to the publisher, the
// score reset after a loss, and the level cleared at completion. The way every part reaches the
// current level and its drapa. Reports and the score go through optional calls that their owners
// install; an absent owner skips the step.
// Depends on ComponentSingleton, LevelManager, LevelGenerationManager, LevelBehaviour.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ComponentSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelRoadProgress.h"

namespace engine {
class Material;
}

namespace drapa {

class LevelController : public ComponentSingleton<LevelController> {
public:
    static constexpr const char* kTypeName = "LevelController";
    static constexpr float kLevelGravityY = -50.0f;

    engine::Ref<LevelBehaviour> CurrentLevel;
    std::vector<std::shared_ptr<engine::Material>> MultiplierMaterials;
    engine::Ref<engine::Transform> WaterTranform;
    engine::Ref<engine::GameObject> WaterForBonusLevel;

    // Publisher analytics (the Brask facade): game started with the level text; game finished with
    // success, score and level text.
    static inline std::function<void(const std::string& level)> reportGameStarted;
    static inline std::function<void(bool success, int score, const std::string& level)> reportGameFinished;
    // ScoreManager: the current score, and its reset to 0.
    static inline std::function<int()> currentScore;
    static inline std::function<void()> resetScore;

    // Material for a numbered multiplier hole (numbers from 2), or none without materials.
    std::shared_ptr<engine::Material> GetMultiplierMaterial(int number) const;
    DrapaBehaviour* CurrentDrapa() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    // While playing: the level progress follows the drapa along the road.
    void Update() override;

    static void Reflect(engine::TypeBuilder<LevelController>& b);

private:
    void OnLevelInit();
    // Why the level just built cannot be played, or nothing; `chosen` is its template.
    std::string LevelProblem(engine::GameObject* chosen) const;
    // One error naming the file, and the run ends with the content failure status.
    static void StopForContent(const std::string& problem);
    void OnLevelStart();
    void OnLevelWin();
    void OnLevelLose();
    void OnLevelComplete();
    void ReportFinished(bool success) const;
    static std::string LevelText();

    engine::Ref<engine::Component> levelManager_;
    LevelRoadProgress roadProgress_;
    std::vector<std::pair<engine::Event<>*, engine::ListenerId>> listeners_;
};

}  // namespace drapa
