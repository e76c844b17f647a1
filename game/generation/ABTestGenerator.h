// ABTestGenerator: activates the level-set manager of the player's cohort (harder, shorter,
// vertical, bonus, ping-pong, in that priority; classic when none is set), so it becomes the level
// assembly singleton. Depends on LevelGenerationManager, PreLoader.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class LevelGenerationManager;
struct AbTestConfig;

class ABTestGenerator : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ABTestGenerator";

    engine::Ref<LevelGenerationManager> m_classicGenerator;
    engine::Ref<LevelGenerationManager> m_harderGenerator;
    engine::Ref<LevelGenerationManager> m_shorterLevelsGenerator;
    engine::Ref<LevelGenerationManager> m_vertivalLevelsGenerator;
    engine::Ref<LevelGenerationManager> m_bonusLevelGenerator;
    engine::Ref<LevelGenerationManager> m_pingPongLevelsGenerator;

    // The manager the cohort asks for; the classic one (logged) when that set is not in the scene.
    LevelGenerationManager* Choose(const AbTestConfig& config) const;

    void Awake() override;

    static void Reflect(engine::TypeBuilder<ABTestGenerator>& b) {
        b.Field("m_classicGenerator", &ABTestGenerator::m_classicGenerator)
            .Field("m_harderGenerator", &ABTestGenerator::m_harderGenerator)
            .Field("m_shorterLevelsGenerator", &ABTestGenerator::m_shorterLevelsGenerator)
            .Field("m_vertivalLevelsGenerator", &ABTestGenerator::m_vertivalLevelsGenerator)
            .Field("m_bonusLevelGenerator", &ABTestGenerator::m_bonusLevelGenerator)
            .Field("m_pingPongLevelsGenerator", &ABTestGenerator::m_pingPongLevelsGenerator);
    }
};

}  // namespace drapa
