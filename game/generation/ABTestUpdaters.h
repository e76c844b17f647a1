// The A/B updaters that reshape templates when the main scene is created:
// ABTest_AlternativeEnd_LevelPartPlacerUpdater swaps a variant slot's alternatives for the
// alternative level ends; ABTest_NewObstacles_LevelProviderUpdater appends the cohort's extra
// pieces to a piece provider. Depends on LevelPartPlacerBehaviour, DefaultProvider, PreLoader.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class LevelPartPlacerBehaviour;
class DefaultProvider;
struct AbTestConfig;
struct PitStopConfig;

class ABTest_AlternativeEnd_LevelPartPlacerUpdater : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ABTest_AlternativeEnd_LevelPartPlacerUpdater";

    engine::Ref<LevelPartPlacerBehaviour> _levelPartPlacer;
    std::vector<engine::Ref<LevelPartPlacerBehaviour>> _alternativeEndParts;

    void Apply(const AbTestConfig& config);
    void Awake() override;

    static void Reflect(engine::TypeBuilder<ABTest_AlternativeEnd_LevelPartPlacerUpdater>& b);
};

class ABTest_NewObstacles_LevelProviderUpdater : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ABTest_NewObstacles_LevelProviderUpdater";

    engine::Ref<DefaultProvider> _levelPartProvider;
    std::vector<engine::Ref<engine::GameObject>> _piecesToAdd;
    engine::Ref<engine::GameObject> _breakableDoor;
    engine::Ref<engine::GameObject> _splitObstacle;
    engine::Ref<engine::GameObject> _longJump;
    engine::Ref<engine::GameObject> _pitStop;

    void Apply(const AbTestConfig& config, const PitStopConfig& pitStop);
    void Awake() override;

    static void Reflect(engine::TypeBuilder<ABTest_NewObstacles_LevelProviderUpdater>& b);
};

}  // namespace drapa
