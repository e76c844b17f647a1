// ButtonFeedback: sits next to a Button and adds a soft haptic and a sound to its clicks, each
// only when both its own flag and the game's A/B switch allow it (HapticButtons, UseSounds).
// Depends on Button, HapticManager, SoundManager, FeedbackSwitches.
#pragma once

#include "core/SoundType.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class ButtonFeedback : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ButtonFeedback";

    bool UseHaptic = true;
    bool UseSounds = true;
    SoundType Sound = SoundType::NormalButton;

    static void Reflect(engine::TypeBuilder<ButtonFeedback>& b);

    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerId hapticListener_ = 0;
    engine::ListenerId soundListener_ = 0;
};

}  // namespace drapa
