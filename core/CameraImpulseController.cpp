// CameraImpulseController: shape choice and the impulse.
#include "core/CameraImpulseController.h"

namespace drapa {

// Puts the signal for the requested strength on the shared impulse source and then fires it; the
// order matters, since the source carries the signal and GenerateImpulse is given no argument.
void CameraImpulseController::CameraShake(ImpulseType impulseType) {
    engine::ImpulseSource* source = impulseSource.Get();
    if (!source) return;
    switch (impulseType) {
        case ImpulseType::Light:
            source->signal = lightSignal;
            break;
        case ImpulseType::Medium:
            source->signal = mediumSignal;
            break;
        case ImpulseType::Heavy:
            source->signal = heavySignal;
            break;
        default:
            break;
    }
    source->GenerateImpulse();
}

}  // namespace drapa
