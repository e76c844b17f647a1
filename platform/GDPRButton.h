// GDPRButton: the privacy-consent button, shown exactly where consent applies and the A/B
// configuration has no settings button; a click opens the consent settings, which on closing
// show the cross-promotion. Depends on Brask, PreLoader.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class GDPRButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "GDPRButton";
    static void Reflect(engine::TypeBuilder<GDPRButton>& b) { b.Message("OnClick", &GDPRButton::OnClick); }

    void Awake() override;
    void OnClick();
};

// DisableForChina: removes the object it sits on in the China edition (always, in this one).
class DisableForChina : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DisableForChina";
    static void Reflect(engine::TypeBuilder<DisableForChina>&) {}
    void Awake() override;
};

}  // namespace drapa
