// DoublePointIntervalComponent: attach points set by hand, for templates whose points are not named
// children of the root. Depends on DoublePointInterval.
#pragma once

#include "engine/core/Component.h"
#include "game/generation/DoublePointInterval.h"

namespace drapa::generation {

class DoublePointIntervalComponent : public engine::Component {
public:
    static constexpr const char* kTypeName = "DoublePointIntervalComponent";

    DoublePointInterval interval;
    DoublePointInterval& Interval() { return interval; }

    static void Reflect(engine::TypeBuilder<DoublePointIntervalComponent>& b) {
        b.Field("interval", &DoublePointIntervalComponent::interval);
    }
};

}  // namespace drapa::generation
