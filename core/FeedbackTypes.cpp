// FeedbackTypes: registration of the feedback services' components.
#include "core/FeedbackTypes.h"

#include "core/AudioManager.h"
#include "core/ButtonFeedback.h"
#include "core/EffectsManager.h"
#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "core/TimeController.h"
#include "core/TimeScaleManager.h"
#include "engine/core/Reflection.h"

namespace drapa {

// Registers the components for sound, haptics, button feedback, audio, effects and time control
// with the engine in one call; each type needs its own line, so a new feedback component has to be
// added here.
void RegisterFeedbackTypes() {
    engine::RegisterType<SoundManager>();
    engine::RegisterType<HapticManager>();
    engine::RegisterType<ButtonFeedback>();
    engine::RegisterType<AudioManager>();
    engine::RegisterType<EffectsManager>();
    engine::RegisterType<TimeController>();
    engine::RegisterType<TimeScaleManager>();
}

}  // namespace drapa
