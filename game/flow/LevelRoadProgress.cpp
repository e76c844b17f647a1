// LevelRoadProgress: the drapa's share of the road between its start and the finish line.
#include "game/flow/LevelRoadProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/LevelBehaviour.h"
#include "game/generation/GenerationManager.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

namespace {
// A level's pieces are built a few per frame; a missing finish line is looked for again this often.
constexpr int kSearchEveryFrames = 30;
}  // namespace

void LevelRoadProgress::Begin(const LevelBehaviour* level, const DrapaBehaviour* drapa) {
    begun_ = drapa != nullptr;
    finishZ_.reset();
    searchCooldown_ = 0;
    if (!drapa) return;
    startZ_ = drapa->transform()->position().z;
    FindFinish(level);
}

bool LevelRoadProgress::FindFinish(const LevelBehaviour* level) {
    if (!level) return false;
    // The finish piece starts where the road ends: its origin is the line the drapa crosses.
    for (const GenerationManager* chain : level->gameObject()->GetComponentsInChildren<GenerationManager>(true)) {
        const engine::GameObject* finish = chain->generatedFinish.Get();
        if (!finish) continue;
        const float z = finish->transform()->position().z;
        if (std::isfinite(z) && z > startZ_ + 1.0f && (!finishZ_ || z < *finishZ_)) finishZ_ = z;
    }
    return finishZ_.has_value();
}

std::optional<float> LevelRoadProgress::Follow(const LevelBehaviour* level, const DrapaBehaviour* drapa) {
    if (!begun_ || !drapa) return std::nullopt;
    if (!finishZ_) {
        if (searchCooldown_-- > 0) return std::nullopt;
        searchCooldown_ = kSearchEveryFrames;
        if (!FindFinish(level)) return std::nullopt;
    }
    const float z = drapa->transform()->position().z;
    if (!std::isfinite(z)) return std::nullopt;
    return std::clamp((z - startZ_) / (*finishZ_ - startZ_), 0.0f, 1.0f);
}

}  // namespace drapa
