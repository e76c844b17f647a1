// DrapaCounterBehaviour: the ball count shown above the drapa, refreshed every frame until hidden
// for good. After the balls have moved it puts its display over the crowd's centre, HeightAboveCrowd
// above the highest ball, so it travels with the formation through splits and gates.
// Depends on DrapaBehaviour, ColumnBehaviour, TextLabel.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class TextLabel;
}

namespace drapa {

class DrapaCounterBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaCounterBehaviour";

    engine::Ref<engine::GameObject> UIContainer;
    engine::Ref<engine::TextLabel> AmountText;
    bool FollowCrowd = true;
    float HeightAboveCrowd = 3.0f;

    static void Reflect(engine::TypeBuilder<DrapaCounterBehaviour>& b);

    void UpdateBallsCount();
    // Moves the display over the crowd's centre; nothing without balls.
    void FollowFormation();
    void Hide();
    bool IsHidden() const { return hidden_; }

    // Engine hooks.
    void Start() override;
    void Update() override;
    void LateUpdate() override { FollowFormation(); }

private:
    bool hidden_ = false;
    int shown_ = -1;
};

}  // namespace drapa
