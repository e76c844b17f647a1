// SettingsHandlers: the rows' set-up, refresh and answers.
#include "game/ui/SettingsHandlers.h"

#include "core/FeedbackSwitches.h"
#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PreferenceStore.h"
#include "game/ui/PopUpSettings.h"

namespace drapa {

namespace {
// Carries the settings rows from set-up to stored value to effect. Awake runs Initialize, which
// finds the row's control and listens to it; OnEnable runs Refresh, which brings the row and its
// manager into line; a later click or change lands in OnButtonClicked. The toggles keep their
// state in the preference store, where StoredOn takes a missing key as 1, so an untouched switch
// counts as on and a stored number other than 1 as off.
bool StoredOn(std::string_view key) {
    return engine::PreferenceStore::Global().GetInt(key, 1) == 1;
}

void ApplySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->SwitchSound(StoredOn(SoundManager::SOUND_ACTIVE_KEY));
}

void ApplyHaptics(bool on) {
    if (HapticManager* haptics = HapticManager::Instance()) haptics->SetMuted(!on);
}

void HideAll(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& o : objects)
        if (engine::GameObject* go = o.Get()) go->SetActive(false);
}
}  // namespace

void SettingsHandler::SetIsActive(bool active) {
    // The flag is kept even when there is no sub-element to switch, because ListElement reads it
    // through IsActive to decide whether the whole group shows.
    m_IsActive = active;
    if (engine::GameObject* go = m_SubElement.Get()) go->SetActive(active);
}

void ButtonHandler::Initialize() {
    // An assigned button wins; otherwise the handler looks on its own object, and with neither the
    // row stays without a listener.
    engine::ui::Button* button = m_Button.Get();
    if (!button) button = gameObject()->GetComponent<engine::ui::Button>();
    m_Button = button;
    if (!button) return;
    // The listener captures a Ref and checks it at each click instead of holding a bare this, so
    // it does not rely on the handler outliving the button.
    engine::Ref<ButtonHandler> self(this);
    button->onClick.AddListener([self] {
        if (ButtonHandler* h = self.Get()) h->OnButtonClicked();
    });
}

void ToggleHandler::Initialize() {
    engine::ui::Toggle* toggle = m_Toggle.Get();
    if (!toggle) toggle = gameObject()->GetComponent<engine::ui::Toggle>();
    m_Toggle = toggle;
    if (!toggle) return;
    // Guarded by a Ref for the same reason as in ButtonHandler::Initialize.
    engine::Ref<ToggleHandler> self(this);
    toggle->onValueChanged.AddListener([self](bool value) {
        if (ToggleHandler* h = self.Get()) h->OnButtonClicked(value);
    });
}

void CloseSettingsButton::OnButtonClicked() {
    if (PopUpSettings* popup = PopUpSettings::Instance()) popup->Hide();
}

void WithdrawConsentButton::OnButtonClicked() {
    PopUpSettings::OpenUserAgreement();
}

void SoundToggle::Refresh() {
    if (FeedbackSwitches::UseSounds() || FeedbackSwitches::ConfigInitialized()) {
        SetIsActive(true);
        // Setting the toggle without notifying keeps onValueChanged quiet; otherwise a refresh
        // would run OnButtonClicked and write back the value it had just read.
        if (engine::ui::Toggle* t = m_Toggle.Get()) t->SetIsOnWithoutNotify(StoredOn(SoundManager::SOUND_ACTIVE_KEY));
    } else {
        HideAll(ToDisable);
        engine::PreferenceStore::Global().SetInt(SoundManager::SOUND_ACTIVE_KEY, 0);
    }
    ApplySound();
}

void SoundToggle::OnButtonClicked(bool value) {
    // A cohort without sounds keeps them off whatever the player asks.
    if (!FeedbackSwitches::UseSounds() && FeedbackSwitches::ConfigInitialized()) value = false;
    // Must come before ApplySound, which reads the key back from the store and takes no value of
    // its own.
    engine::PreferenceStore::Global().SetInt(SoundManager::SOUND_ACTIVE_KEY, value ? 1 : 0);
    ApplySound();
}

void HapticToggle::Refresh() {
    if (engine::Application::isAndroid()) {
        HideAll(ToDisable);
        // Mutes without writing the store, so a saved haptic choice keeps its value.
        ApplyHaptics(false);
        return;
    }
    SetIsActive(true);
    const bool on = StoredOn(HapticManager::HAPTIC_ACTIVE_KEY);
    if (engine::ui::Toggle* t = m_Toggle.Get()) t->SetIsOnWithoutNotify(on);
    ApplyHaptics(on);
}

void HapticToggle::OnButtonClicked(bool value) {
    if (engine::Application::isAndroid()) {
        ApplyHaptics(false);
        return;
    }
    engine::PreferenceStore::Global().SetInt(HapticManager::HAPTIC_ACTIVE_KEY, value ? 1 : 0);
    ApplyHaptics(value);
}

}  // namespace drapa
