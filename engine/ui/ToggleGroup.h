// ToggleGroup: at most one toggle of the group on (exactly one unless switching off is allowed),
// the shop's tiles of a page share one. Depends on Component and Ref.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    static constexpr const char* kTypeName = "ToggleGroup";

    bool allowSwitchOff = false;

    static void Reflect(TypeBuilder<ToggleGroup>& b);

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // A member turned on: every other member goes off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without switching off allowed, turns the first member on when none is.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
