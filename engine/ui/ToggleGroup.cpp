// ToggleGroup: membership and the one-on rule.
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

// Holds member toggles by reference and switches the others off when one turns on. Toggles join
// and leave from their own enable, disable and destroy steps, and report here after setting their
// isOn. The loops that change toggles run over a copied list, so callbacks may alter membership.
void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& b) {
    b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    for (const auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Dead references are dropped in the same sweep.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* x = t.Get()) out.push_back(x);
    return out;
}

// The toggle must already be on and registered: Toggle::Set refuses to switch off the sole active
// member, and the newcomer makes the count two.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : toggles())
        if (t != toggle && t->isOn) t->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool saved = allowSwitchOff;
    // Without this, Toggle::Set would keep the last active member on.
    allowSwitchOff = true;
    for (Toggle* t : toggles())
        t->Set(false, sendCallback);
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (Toggle* t : toggles()) {
        if (t->isActiveAndEnabled()) {
            // Goes through SetIsOn, so listeners hear of this choice.
            t->SetIsOn(true);
            return;
        }
    }
}

}  // namespace engine::ui
