// RoadSegmentSettings and ObjectPlacerBehaviour: markers that road templates carry; nothing reads
// them at run time. Depends on the core object model.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace drapa {

class RoadSegmentSettings : public engine::Component {
public:
    static constexpr const char* kTypeName = "RoadSegmentSettings";
    float segmentLength = 2.0f;
    static void Reflect(engine::TypeBuilder<RoadSegmentSettings>& b) {
        b.Field("segmentLength", &RoadSegmentSettings::segmentLength);
    }
};

class ObjectPlacerBehaviour : public engine::Component {
public:
    static constexpr const char* kTypeName = "ObjectPlacerBehaviour";
    static void Reflect(engine::TypeBuilder<ObjectPlacerBehaviour>&) {}
};

}  // namespace drapa
