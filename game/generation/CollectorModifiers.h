// CountBasedCollectorModifier and DistanceBasedCollectorModifier: trim the oldest generated objects
// each frame, past a count or once farther than a distance from the tracked target.
// Depends on Collector, TargetManager.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/generation/Collector.h"

namespace drapa {

class CountBasedCollectorModifier : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CountBasedCollectorModifier";
    int _maxCount = 30;

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<CountBasedCollectorModifier>& b) {
        b.Field("_maxCount", &CountBasedCollectorModifier::_maxCount);
    }

private:
    engine::Ref<generation::Collector> _collector;
};

class DistanceBasedCollectorModifier : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DistanceBasedCollectorModifier";
    static constexpr float _MAX_REASONABLE_DISTANCE = 10000.0f;

    float _distance = 40.0f;
    float Distance() const { return _distance; }
    void SetDistance(float d);

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<DistanceBasedCollectorModifier>& b) {
        b.Field("_distance", &DistanceBasedCollectorModifier::_distance);
    }

private:
    engine::Ref<generation::Collector> _collector;
};

}  // namespace drapa
