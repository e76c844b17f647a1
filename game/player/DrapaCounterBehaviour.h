// DrapaCounterBehaviour: the ball count shown above the drapa, refreshed every frame until hidden
// for good. Depends on DrapaBehaviour, TextLabel.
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

    static void Reflect(engine::TypeBuilder<DrapaCounterBehaviour>& b);

    void UpdateBallsCount();
    void Hide();
    bool IsHidden() const { return hidden_; }

    // Engine hooks.
    void Start() override;
    void Update() override;

private:
    bool hidden_ = false;
    int shown_ = -1;
};

}  // namespace drapa
