// Selectable: state tint.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// Pointer and per-frame callbacks funnel into one choice among three colours, written to the
// graphic's tint; pressed_ is the only state carried between them, as interactability and the
// graphic are looked up afresh each time.
void Selectable::Reflect(TypeBuilder<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && ResolveGroups(gameObject()).interactable;
}

Graphic* Selectable::stateGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::Awake() {
    ApplyStateTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    ApplyStateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyStateTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Written directly because ApplyStateTint would pick disabledColor for a non-interactable
    // control.
    if (Graphic* g = stateGraphic()) g->tint = normalColor.ToVec4();
}

void Selectable::LateUpdate() {
    // Without a main UISystem the tint is still applied.
    if (const UISystem* ui = UISystem::GetMain(); ui && !ui->IsDrawing()) return;
    ApplyStateTint();
}

void Selectable::ApplyStateTint() {
    Graphic* g = stateGraphic();
    if (!g) return;
    // Disabled outranks pressed: a control held while its group turns non-interactable shows
    // disabledColor, then pressedColor again if interactivity returns before release.
    const Color& c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    g->tint = c.ToVec4();
}

}  // namespace engine::ui
