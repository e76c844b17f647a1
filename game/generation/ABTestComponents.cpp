// The A/B components: level-set choice, alternative ends, new-obstacle pieces.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/generation/ABTestGenerator.h"
#include "game/generation/ABTestUpdaters.h"
#include "game/generation/DefaultProvider.h"
#include "game/generation/LevelGenerationManager.h"
#include "game/generation/LevelPartPlacerBehaviour.h"
#include "platform/PreLoader.h"

namespace drapa {

// Three scene components read the cohort switches once, in Awake, and change the generation setup
// to match. Choose picks one level-set manager, whose object is then activated; the two Apply
// methods edit data held elsewhere, a slot's RandomObjects and a provider's pieces. Each Awake
// only passes the global PreLoader configs on, so the decisions rest on the arguments and the
// wired references. The configs must be filled before these objects awake, since nothing here
// reads them again.
LevelGenerationManager* ABTestGenerator::Choose(const AbTestConfig& c) const {
    const engine::Ref<LevelGenerationManager>* wanted = &m_classicGenerator;
    const char* name = "classic";
    // The first true switch wins: with both ShorterLevels and BonusLevel set, the shorter set is
    // taken.
    if (c.HarderLevels) {
        wanted = &m_harderGenerator, name = "harder";
    } else if (c.ShorterLevels) {
        wanted = &m_shorterLevelsGenerator, name = "shorter";
    } else if (c.VerticalLevels) {
        wanted = &m_vertivalLevelsGenerator, name = "vertical";
    } else if (c.BonusLevel) {
        wanted = &m_bonusLevelGenerator, name = "bonus";
    } else if (c.PingPongLevels) {
        wanted = &m_pingPongLevelsGenerator, name = "ping-pong";
    }
    if (LevelGenerationManager* m = wanted->Get()) return m;
    // Reached only when the wanted reference is empty. If classic itself was wanted there is no
    // other set to fall back on, so no warning is given; null is returned and Awake logs the
    // error.
    if (wanted != &m_classicGenerator)
        engine::Log::Warning(std::string("ABTestGenerator: no ") + name +
                             " level set; the classic set is used");
    return m_classicGenerator.Get();
}

void ABTestGenerator::Awake() {
    LevelGenerationManager* chosen = Choose(PreLoader::AbTestConfig);
    if (!chosen) {
        engine::Log::Error("ABTestGenerator: no level set to activate");
        return;
    }
    // This switches the chosen manager on and leaves the others as they are, so they need to be
    // inactive in the scene beforehand.
    chosen->gameObject()->SetActive(true);
}

void ABTest_AlternativeEnd_LevelPartPlacerUpdater::Reflect(
    engine::TypeBuilder<ABTest_AlternativeEnd_LevelPartPlacerUpdater>& b) {
    b.Field("_levelPartPlacer", &ABTest_AlternativeEnd_LevelPartPlacerUpdater::_levelPartPlacer)
        .Field("_alternativeEndParts", &ABTest_AlternativeEnd_LevelPartPlacerUpdater::_alternativeEndParts);
}

void ABTest_AlternativeEnd_LevelPartPlacerUpdater::Apply(const AbTestConfig& config) {
    if (!config.AlternativeLevelEndWheel) return;
    // The slot's own alternatives are replaced, not extended; an empty _alternativeEndParts leaves
    // the slot with none.
    if (LevelPartPlacerBehaviour* slot = _levelPartPlacer.Get()) slot->RandomObjects = _alternativeEndParts;
}

void ABTest_AlternativeEnd_LevelPartPlacerUpdater::Awake() {
    Apply(PreLoader::AbTestConfig);
}

void ABTest_NewObstacles_LevelProviderUpdater::Reflect(
    engine::TypeBuilder<ABTest_NewObstacles_LevelProviderUpdater>& b) {
    using U = ABTest_NewObstacles_LevelProviderUpdater;
    b.Field("_levelPartProvider", &U::_levelPartProvider)
        .Field("_piecesToAdd", &U::_piecesToAdd)
        .Field("_breakableDoor", &U::_breakableDoor)
        .Field("_splitObstacle", &U::_splitObstacle)
        .Field("_longJump", &U::_longJump)
        .Field("_pitStop", &U::_pitStop);
}

void ABTest_NewObstacles_LevelProviderUpdater::Apply(const AbTestConfig& c, const PitStopConfig& pitStop) {
    DefaultProvider* provider = _levelPartProvider.Get();
    if (!provider) return;
    auto add = [provider](const engine::Ref<engine::GameObject>& piece) {
        // A piece this content does not have yet is skipped rather than chosen as nothing.
        if (piece) provider->pieces.push_back(piece);
    };
    // Extra pieces go behind the existing ones, in the order of these tests. Nothing checks for
    // duplicates, so a second Apply on the same provider would add them again.
    if (c.NewObstacles_Tube_GlassBall)
        for (const auto& piece : _piecesToAdd)
            add(piece);
    if (c.BreakableObstacle) add(_breakableDoor);
    if (c.SplitObstacle) add(_splitObstacle);
    if (c.ChangeOfRythmInLevels) add(_longJump);
    // The pit stop follows its own config, so it can join the pieces in any cohort.
    if (pitStop.UsePitStop) add(_pitStop);
}

void ABTest_NewObstacles_LevelProviderUpdater::Awake() {
    Apply(PreLoader::AbTestConfig, PreLoader::PitStopConfig);
}

}  // namespace drapa
