// MultiplierBehaviour: a width gate (columns) or a length gate (balls per column). On the proximity
// notice it rolls its amount against the drapa's size and shows how many balls that will be; while
// waiting it keeps that preview in step with the drapa's shape; when the drapa's centre reaches it
// (by contact or by the reach notice, whichever comes first) it acts once and spends its group.
// The gate group is the object two levels up; the parent is the frame hidden once the gate acts.
// Depends on DrapaBehaviour, TrackContext, Range, TextLabel, PreLoader.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"
#include "game/track/Range.h"

namespace engine {
class TextLabel;
}

namespace drapa {

class DrapaBehaviour;

class MultiplierBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "MultiplierBehaviour";

    bool IsSingular = false;
    bool IsWidth = true;
    engine::Ref<engine::TextLabel> AmountText;
    int amount = 1;
    bool isUsed = false;
    RangeInt widthRange{1, 30};
    RangeInt lengthRange{1, 50};
    RangeInt widthRangeVeryGood{7, 12};
    RangeInt lengthRangeVeryGood{20, 50};
    engine::Ref<engine::GameObject> PositiveObject;
    engine::Ref<engine::GameObject> NegativeObject;
    engine::Ref<engine::GameObject> TriggerEffect;

    static void Reflect(engine::TypeBuilder<MultiplierBehaviour>& b);

    // Notices by name.
    void OnSnakeIsClose();
    void OnSnakeReached();

    void Randomize();
    void UpdateLayout();
    void Multiply();
    void MarkAsUsed() { isUsed = true; }

    // The balls a gate of `amount` adds (positive) or removes (negative) on columns of these lengths
    // (index 0 the leftmost).
    static int PreviewBalls(int amount, bool isWidth, const std::vector<int>& columnLengths);
    // "+24" for a gain, "-17" or "0" otherwise.
    static std::string PreviewText(int amount, int preview);
    // The amount rolled with the draw r in [0, 1]: a change of columns (width) or balls per column
    // (length) that reaches a target drawn from the normal or, for r > 0.5, the generous range.
    int RollAmount(float r, int columns, int length) const;

    // The object whose gates share one use.
    engine::GameObject* GateGroup() const;
    // The unused gate of this one's group whose centre is nearest `x` across the road (this gate
    // when it is singular or alone): a drapa centre wide enough to touch two gates of a pair at once
    // takes the one it is over, not whichever contact the physics step happens to report first.
    MultiplierBehaviour* GateUnder(float x);

    // Engine hooks.
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;

    // The drapa's MaxColumns and MaxLength become the normal ranges' maxima (and the generous length's).
    void TakeMaximaFrom(const DrapaBehaviour& drapa);

    // The ball count of each live column, left to right.
    static std::vector<int> ColumnLengths(DrapaBehaviour* drapa);
};

}  // namespace drapa
