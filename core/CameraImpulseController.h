// CameraImpulseController: the effects service's camera shake: an impulse source and three signal
// shapes; a shake picks the shape for its strength and fires one impulse. Depends on
// engine/render/ImpulseSource.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/ImpulseSource.h"

namespace drapa {

class CameraImpulseController {
public:
    enum class ImpulseType { Light = 0, Medium = 1, Heavy = 2 };

    engine::Ref<engine::ImpulseSource> impulseSource;
    engine::ImpulseSignal lightSignal = engine::ImpulseSignal::Light();
    engine::ImpulseSignal mediumSignal = engine::ImpulseSignal::Medium();
    engine::ImpulseSignal heavySignal = engine::ImpulseSignal::Heavy();

    static void Reflect(engine::TypeBuilder<CameraImpulseController>& b) {
        b.Field("impulseSource", &CameraImpulseController::impulseSource)
            .Field("lightSignal", &CameraImpulseController::lightSignal)
            .Field("mediumSignal", &CameraImpulseController::mediumSignal)
            .Field("heavySignal", &CameraImpulseController::heavySignal);
    }

    // Light, Medium and Heavy set their shape; any other value keeps the source's current one.
    // Without a source nothing shakes.
    void CameraShake(ImpulseType impulseType);
};

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::CameraImpulseController::ImpulseType> {
    static constexpr bool kDefined = true;
    using I = drapa::CameraImpulseController::ImpulseType;
    static constexpr std::pair<I, const char*> kValues[] = {
        {I::Light, "Light"}, {I::Medium, "Medium"}, {I::Heavy, "Heavy"}};
};
