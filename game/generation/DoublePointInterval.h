// DoublePointInterval: a template's pivot with its Beginning and Ending attach points. Chaining puts
// a new object's Beginning on the previous object's Ending. Points are found among the pivot's
// direct children by trimmed, lower-cased name ("beginning"/"start", "ending"/"end").
// Depends on Ref, Transform, Reflection.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace drapa::generation {

struct DoublePointInterval {
    static constexpr const char* kTypeName = "DoublePointInterval";
    static constexpr const char* DEFAULT_BEGINNING_POINT_NAME = "Beginning";
    static constexpr const char* DEFAULT_BEGINNING_POINT_NAME_LOWERCASE = "beginning";
    static constexpr const char* DEFAULT_BEGINNING_POINT_NAME_LOWERCASE_ALTERNATIVE = "start";
    static constexpr const char* DEFAULT_ENDING_POINT_NAME = "Ending";
    static constexpr const char* DEFAULT_ENDING_POINT_NAME_LOWERCASE = "ending";
    static constexpr const char* DEFAULT_ENDING_POINT_NAME_LOWERCASE_ALTERNATIVE = "end";

    engine::Ref<engine::Transform> Pivot;
    engine::Ref<engine::Transform> Beginning;
    engine::Ref<engine::Transform> Ending;

    DoublePointInterval() = default;
    // From a pivot alone: the points are discovered at once.
    explicit DoublePointInterval(engine::Transform* pivot);
    DoublePointInterval(engine::Transform* pivot, engine::Transform* beginning, engine::Transform* ending);

    void Initialize();
    // True when all three points are configured (a component's interval "is set").
    bool IsSet() const { return Pivot && Beginning && Ending; }

    // Derived values read zero for a point that is gone.
    glm::vec3 VectorFromBeginningToPivot() const;
    glm::vec3 VectorFromPivotToEnding() const;
    float Distance() const;

    static void Reflect(engine::TypeBuilder<DoublePointInterval>& b) {
        b.Field("Pivot", &DoublePointInterval::Pivot)
            .Field("Beginning", &DoublePointInterval::Beginning)
            .Field("Ending", &DoublePointInterval::Ending);
    }
};

}  // namespace drapa::generation
