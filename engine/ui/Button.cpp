// Button: click to onClick.
#include "engine/ui/Button.h"

namespace engine::ui {

// Turns a pointer click into onClick through Press, which does nothing while the button is
// inactive, disabled or not interactable.
void Button::Reflect(TypeBuilder<Button>& b) {
    b.Base<Selectable>().Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke("Button.onClick");
}

}  // namespace engine::ui
