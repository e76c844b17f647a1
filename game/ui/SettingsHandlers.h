// SettingsHandlers: the rows of the settings popup. A handler is set up once at creation and
// refreshed each time its row is enabled; IsActive shows or hides the row's visual. Button rows
// answer a click, toggle rows a change of value. The sound row stores "SoundActive" and mutes or
// unmutes at once; the haptic row stores "HapticActive" (on Android the row is hidden and
// haptics stay muted). Depends on Button, Toggle, PreferenceStore, SoundManager, HapticManager,
// FeedbackSwitches, Application.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace drapa {

class SettingsHandler : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SettingsHandler";

    engine::Ref<engine::GameObject> m_SubElement;

    static void Reflect(engine::TypeBuilder<SettingsHandler>& b) {
        b.Field("m_SubElement", &SettingsHandler::m_SubElement);
    }

    bool IsActive() const { return m_IsActive; }
    void SetIsActive(bool active);

    virtual void Initialize() {}
    virtual void Refresh() {}

    void Awake() override { Initialize(); }
    void OnEnable() override { Refresh(); }

private:
    bool m_IsActive = true;
};

class ButtonHandler : public SettingsHandler {
public:
    static constexpr const char* kTypeName = "ButtonHandler";

    engine::Ref<engine::ui::Button> m_Button;

    static void Reflect(engine::TypeBuilder<ButtonHandler>& b) {
        b.Base<SettingsHandler>().Field("m_Button", &ButtonHandler::m_Button);
    }

    void Initialize() override;
    virtual void OnButtonClicked() {}
};

class ToggleHandler : public SettingsHandler {
public:
    static constexpr const char* kTypeName = "ToggleHandler";

    engine::Ref<engine::ui::Toggle> m_Toggle;

    static void Reflect(engine::TypeBuilder<ToggleHandler>& b) {
        b.Base<SettingsHandler>().Field("m_Toggle", &ToggleHandler::m_Toggle);
    }

    void Initialize() override;
    virtual void OnButtonClicked(bool value) { (void)value; }
};

class CloseSettingsButton : public ButtonHandler {
public:
    static constexpr const char* kTypeName = "CloseSettingsButton";
    static void Reflect(engine::TypeBuilder<CloseSettingsButton>& b) { b.Base<ButtonHandler>(); }
    void OnButtonClicked() override;
};

class WithdrawConsentButton : public ButtonHandler {
public:
    static constexpr const char* kTypeName = "WithdrawConsentButton";
    static void Reflect(engine::TypeBuilder<WithdrawConsentButton>& b) { b.Base<ButtonHandler>(); }
    void Refresh() override { SetIsActive(true); }
    void OnButtonClicked() override;
};

class SoundToggle : public ToggleHandler {
public:
    static constexpr const char* kTypeName = "SoundToggle";

    std::vector<engine::Ref<engine::GameObject>> ToDisable;

    static void Reflect(engine::TypeBuilder<SoundToggle>& b) {
        b.Base<ToggleHandler>().Field("ToDisable", &SoundToggle::ToDisable);
    }
    void Refresh() override;
    void OnButtonClicked(bool value) override;
};

class HapticToggle : public ToggleHandler {
public:
    static constexpr const char* kTypeName = "HapticToggle";

    std::vector<engine::Ref<engine::GameObject>> ToDisable;

    static void Reflect(engine::TypeBuilder<HapticToggle>& b) {
        b.Base<ToggleHandler>().Field("ToDisable", &HapticToggle::ToDisable);
    }
    void Refresh() override;
    void OnButtonClicked(bool value) override;
};

}  // namespace drapa
