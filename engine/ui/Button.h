// Button: a selectable that announces a click (press and release on it, with no drag in between).
// Depends on Selectable and UIEvent.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";

    UIEvent<> onClick;

    static void Reflect(TypeBuilder<Button>& b);

    void OnPointerClick(PointerEventData& data) override;
    // What a click does, for code that presses the button itself.
    void Press();
};

}  // namespace engine::ui
