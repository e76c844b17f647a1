// PathFollower: where something is along a SplineCurve and how it moves on: a speed in units per second
// or a run of the whole path in N seconds, clamped at the ends, looping or ping-ponging. It holds no
// reference to the path (the caller passes it each step), so a destroyed path cannot dangle here.
// Depends on SplineCurve.
#pragma once

#include "engine/motion/SplineCurve.h"

namespace engine {

enum class FollowWrap { Clamp, Loop, PingPong };
enum class FollowEvent { None, ReachedEnd, ReachedStart };

class PathFollower {
public:
    // Units per second along the path; negative runs backwards. Replaces a duration.
    void SetSpeed(double unitsPerSecond);
    // The whole path in `seconds`, whatever its length (backwards when negative). Replaces a speed.
    void SetDuration(double seconds);
    double GetSpeed() const { return speed_; }
    double GetDuration() const { return duration_; }
    bool UsesDuration() const { return useDuration_; }
    void SetWrap(FollowWrap wrap) { wrap_ = wrap; }
    FollowWrap GetWrap() const { return wrap_; }

    // Following stops by itself when a clamped run reaches its end; starting again re-arms it.
    void SetFollowing(bool following) { following_ = following; }
    bool IsFollowing() const { return following_; }

    void SetPercent(double percent);
    double GetPercent() const { return percent_; }
    void SetDistance(const SplineCurve& path, double distance) {
        SetPercent(path.DistanceToPercent(distance));
    }
    double GetDistance(const SplineCurve& path) const { return path.PercentToDistance(percent_); }
    // +1 forward, -1 backwards (a ping-pong flips it at each end).
    int GetDirection() const { return direction_; }

    // Moves on by dt seconds. Reports the end it touched, if any, during this step.
    FollowEvent Advance(const SplineCurve& path, double dt);
    SplineSample Sample(const SplineCurve& path) const { return path.Evaluate(percent_); }

private:
    double RatePerSecond(const SplineCurve& path) const;

    double percent_ = 0.0;
    double speed_ = 1.0;
    double duration_ = 0.0;
    bool useDuration_ = false;
    FollowWrap wrap_ = FollowWrap::Clamp;
    int direction_ = 1;
    bool following_ = true;
};

}  // namespace engine
