// Toggle: an on/off selectable; a click flips it (inside a group that does not allow switching
// off, clicking the one that is on keeps it on). Its check-mark graphic, with the graphics under
// it, fades with the state.
// Depends on Selectable, ToggleGroup and UIEvent.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Toggle";

    bool isOn = true;
    Ref<Graphic> graphic;  // the check mark
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    static void Reflect(TypeBuilder<Toggle>& b);

    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ApplyGraphic();
};

}  // namespace engine::ui
