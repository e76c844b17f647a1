// DoublePointIntervalComponent: attach points set by hand, for templates whose points are not named
// children of the root. Depends on DoublePointInterval.
#pragma once

#include "engine/core/GameObject.h"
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

// The attach points of a generated object: those set by hand when it has them, else the ones found
// among its children by name.
inline DoublePointInterval IntervalOf(engine::GameObject* object) {
    auto* component = object->GetComponent<DoublePointIntervalComponent>();
    if (component && component->interval.IsSet()) return component->interval;
    return DoublePointInterval(object->transform());
}

}  // namespace drapa::generation
