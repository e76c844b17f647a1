// MultiplierPositionSwitcher: swaps the two gates of a pair at random when the A/B switch asks for
// it, so the better gate is not always on the same side. Depends on PreLoader, Random.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class MultiplierPositionSwitcher : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "MultiplierPositionSwitcher";

    engine::Ref<engine::GameObject> LeftSide;
    engine::Ref<engine::GameObject> RightSide;

    static void Reflect(engine::TypeBuilder<MultiplierPositionSwitcher>& b);

    // Exchanges the two sides' local positions.
    void SwitchSides();

    // Engine hooks.
    void Start() override;
};

}  // namespace drapa
