// StaticObstacleBehaviour: the destructible block. On the proximity notice it rolls how many balls it
// absorbs (a share of the drapa's balls, scaled by difficulty), shows "-" and the balls still needed,
// takes one per touching ball while shattering, and lets the rest through once worn out.
// Depends on ObstacleBehaviour, BrokenCubeBehaviour, TrackContext, PreLoader.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "game/track/ObstacleBehaviour.h"

namespace engine {
class Collider;
class TextLabel;
}  // namespace engine

namespace drapa {

class BrokenCubeBehaviour;

class StaticObstacleBehaviour : public ObstacleBehaviour {
public:
    static constexpr const char* kTypeName = "StaticObstacleBehaviour";

    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::TextLabel> AmountText;
    int amount = 0;
    int maxAmount = 0;
    float minSnakeAmount = 0.3f;
    float maxSnakeAmount = 0.7f;
    engine::Ref<BrokenCubeBehaviour> BrokenCube;

    static void Reflect(engine::TypeBuilder<StaticObstacleBehaviour>& b);

    void OnSnakeIsClose();
    void OnBallDie() override;
    void UpdateText();
    void ActivateBrokenCube();
    void UpdateBrokenCube();

    // Engine hooks.
    void Awake() override;
};

}  // namespace drapa
