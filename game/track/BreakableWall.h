// BreakableWall: a wall across the road that the drapa must break with its balls. On the notice it
// rolls a goal (a share of the drapa's balls) and shows it; when the drapa's centre reaches it the
// drapa stops and throws every ball at the wall under tilted gravity while the wall bends as far as
// the balls reach. More balls than the goal break it (pieces blown away, balls back, drapa moving
// again); otherwise the wall stands and the level is lost. Depends on DrapaBehaviour, TrackContext,
// Physics, AnimationCurve, Haptics.
#pragma once

#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class TextLabel;
}

namespace drapa {

class BreakableWall : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "BreakableWall";
    static constexpr int kPieces = 43;
    static constexpr float kBendFrames = 120.0f;

    engine::AnimationCurve _BreakCurve;
    engine::Ref<engine::GameObject> _explosionParticle;
    engine::Ref<engine::GameObject> _BreakableTemplate;
    std::vector<engine::Ref<engine::GameObject>> _BreakablePieces;
    engine::Ref<engine::TextLabel> AmountText;
    int Goal = 0;
    int NumberOfColumns = 0;
    bool isUsed = false;
    // A wall left standing ends the level after this long (the drapa has thrown all it had).
    float LoseDelay = 1.5f;

    static void Reflect(engine::TypeBuilder<BreakableWall>& b);

    void OnSnakeIsClose();
    void GenerateWall();
    void Randomize();
    void UpdateLayout();
    void AnimateWall(float progress);
    // How far the wall bends for a drapa of `balls` against `goal` (above 1 breaks it).
    static float BendProgress(int balls, int goal);
    bool IsBroken() const { return broken_; }

    // Engine hooks.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::GameObject* other);

private:
    engine::Routine BendWall(float progress);
    void SetLabel(int value);
    bool broken_ = false;
};

}  // namespace drapa
