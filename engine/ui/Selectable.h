// Selectable: the base of controls the player presses (buttons, toggles, sliders): interactable,
// a target graphic tinted by state (normal, pressed, disabled), and the canvas groups above it
// that can make it non-interactable. A non-interactable control still covers what is under it;
// it only stops answering, so the press goes to the nearest handler above it. Depends on Graphic,
// CanvasGroup and EventHandlers.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Selectable : public Component,
                   public IEventFilter,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Selectable";

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the Graphic on this object, if any
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Reflect(TypeBuilder<Selectable>& b);

    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool AcceptsEvents() const override { return IsInteractable(); }
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnDisable() override;
    // Applies the state colour each frame, so a group turning off interactivity greys it at once;
    // not while the main UI draws nothing (headless), as nothing else reads the tint.
    void LateUpdate() override;

    Graphic* stateGraphic() const;

private:
    void ApplyStateTint();

    bool pressed_ = false;
};

}  // namespace engine::ui
