// BreakableGlassballBehaviour: the glass ball. Like the block it absorbs a rolled share of the
// drapa's balls (no difficulty scaling, the label shows the count without a sign), cracking as it
// goes; when it breaks it gives every absorbed ball back. Depends on ObstacleBehaviour,
// BrokenCubeBehaviour, TrackContext, DrapaBehaviour.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "game/track/ObstacleBehaviour.h"

namespace engine {
class Collider;
class TextLabel;
}  // namespace engine

namespace drapa {

class BrokenCubeBehaviour;

class BreakableGlassballBehaviour : public ObstacleBehaviour {
public:
    static constexpr const char* kTypeName = "BreakableGlassballBehaviour";

    std::vector<engine::Ref<engine::Collider>> colliders;
    float minSnakeAmount = 0.3f;
    float maxSnakeAmount = 0.7f;
    engine::Ref<engine::TextLabel> AmountText;
    int amount = 0;
    int maxAmount = 0;
    engine::Ref<engine::GameObject> inside;
    engine::Ref<engine::GameObject> explosion;
    engine::Ref<BrokenCubeBehaviour> BrokenGlassBall;

    static void Reflect(engine::TypeBuilder<BreakableGlassballBehaviour>& b);

    void OnSnakeIsClose();
    void OnBallDie() override;
    void UpdateText();

    // Engine hooks.
    void Awake() override;
};

}  // namespace drapa
