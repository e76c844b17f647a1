// SplineFollower: moves its object along a SplinePath each frame (game time), by a speed in world
// units per second or through the whole path in a set duration, and turns it along the path. Fires
// onEndReached when a clamped run ends or a loop or ping-pong touches an end. A destroyed path just
// stops the following. Depends on PathFollower, SplinePath, Component, Ref, Event, Time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/SplinePath.h"

namespace engine {

class SplineFollower : public Component {
public:
    static constexpr const char* kTypeName = "SplineFollower";

    Ref<SplinePath> spline;
    float followSpeed = 1.0f;     // world units per second (when followDuration is 0)
    float followDuration = 0.0f;  // seconds for the whole path; 0 uses the speed
    FollowWrap wrapMode = FollowWrap::Clamp;
    bool follow = true;
    bool applyRotation = true;
    double startPercent = 0.0;

    Event<FollowEvent> onEndReached;

    static void Reflect(TypeBuilder<SplineFollower>& b) {
        b.Field("spline", &SplineFollower::spline)
            .Field("followSpeed", &SplineFollower::followSpeed)
            .Field("followDuration", &SplineFollower::followDuration)
            .Field("wrapMode", &SplineFollower::wrapMode)
            .Field("follow", &SplineFollower::follow)
            .Field("applyRotation", &SplineFollower::applyRotation)
            .Field("startPercent", &SplineFollower::startPercent);
    }

    void Start() override;
    void Update() override;

    double GetPercent() const { return state_.GetPercent(); }
    // Jumps to a fraction and places the object there; following resumes if it had stopped at an end.
    void SetPercent(double percent);
    // Steps `seconds` along the path now and places the object (what Update does with the frame time).
    void Advance(float seconds);

private:
    void Configure();
    void Place();
    PathFollower state_;
};

}  // namespace engine
