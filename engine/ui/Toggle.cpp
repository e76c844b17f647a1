// Toggle: state changes and the group rules.
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::Reflect(TypeBuilder<Toggle>& b) {
    b.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.Get()) old->UnregisterToggle(this);
    group = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    ApplyGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(this);
        // Two members authored on: the later one wins, quietly, as loading is not a change.
        if (isOn) g->NotifyToggleOn(this, false);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.Get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.Get()) g->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group.Get();
    // In a group that needs one on, the member that is on cannot be clicked off.
    if (!on && g && !g->allowSwitchOff && isOn && isActiveAndEnabled()) {
        const std::vector<Toggle*> active = g->ActiveToggles();
        if (active.size() == 1 && active[0] == this) return;
    }
    if (on == isOn) return;
    isOn = on;
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ApplyGraphic();
    if (notify) onValueChanged.Invoke(on, "Toggle.onValueChanged");
}

void Toggle::ApplyGraphic() {
    // The check mark fades with what it carries (a label on a knob), not under it.
    Graphic* g = graphic.Get();
    if (!g) return;
    const float alpha = isOn ? 1.0f : 0.0f;
    for (Graphic* part : g->gameObject()->GetComponentsInChildren<Graphic>(true))
        part->fadeAlpha = alpha;
}

}  // namespace engine::ui
