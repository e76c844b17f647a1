// MultiplierPositionSwitcher: the random swap of a gate pair.
#include "game/track/MultiplierPositionSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Random.h"
#include "platform/PreLoader.h"

namespace drapa {

// Exchanges the places of two objects at most once, at start and on about half of the starts,
// drawing a random number only when the A/B switch is on.
void MultiplierPositionSwitcher::Reflect(engine::TypeBuilder<MultiplierPositionSwitcher>& b) {
    b.Field("LeftSide", &MultiplierPositionSwitcher::LeftSide)
        .Field("RightSide", &MultiplierPositionSwitcher::RightSide);
}

void MultiplierPositionSwitcher::Start() {
    if (PreLoader::AbTestConfig.SwitchPositions && engine::Random::Global().Value() < 0.5f) SwitchSides();
}

void MultiplierPositionSwitcher::SwitchSides() {
    engine::GameObject* left = LeftSide.Get();
    engine::GameObject* right = RightSide.Get();
    if (!left || !right) return;
    // The left position is copied before it is overwritten. These are local positions, so the two
    // objects trade places exactly only when they share the same parent space.
    const glm::vec3 l = left->transform()->localPosition();
    left->transform()->SetLocalPosition(right->transform()->localPosition());
    right->transform()->SetLocalPosition(l);
}

}  // namespace drapa
