// PathFollower: stepping a fraction along a path with the three end rules. Depends on SplineCurve.
#include "engine/motion/PathFollower.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PathFollower::SetSpeed(double unitsPerSecond) {
    speed_ = std::isfinite(unitsPerSecond) ? unitsPerSecond : 0.0;
    useDuration_ = false;
}

void PathFollower::SetDuration(double seconds) {
    duration_ = std::isfinite(seconds) ? seconds : 0.0;
    useDuration_ = true;
}

void PathFollower::SetPercent(double percent) {
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
}

double PathFollower::RatePerSecond(const SplineCurve& path) const {
    if (useDuration_) {
        // A zero duration means "already there": one step covers the whole path.
        if (duration_ == 0.0) return 1e12;
        return 1.0 / duration_;
    }
    const double length = path.GetLength();
    return length > 0.0 ? speed_ / length : 0.0;
}

FollowEvent PathFollower::Advance(const SplineCurve& path, double dt) {
    if (!following_ || !(dt > 0.0)) return FollowEvent::None;
    double p = percent_ + RatePerSecond(path) * static_cast<double>(direction_) * dt;
    FollowEvent event = FollowEvent::None;
    switch (wrap_) {
        case FollowWrap::Clamp:
            if (p >= 1.0) {
                p = 1.0;
                event = FollowEvent::ReachedEnd;
                following_ = false;
            } else if (p <= 0.0) {
                p = 0.0;
                event = FollowEvent::ReachedStart;
                following_ = false;
            }
            break;
        case FollowWrap::Loop:
            if (p >= 1.0 || p < 0.0) {
                event = p >= 1.0 ? FollowEvent::ReachedEnd : FollowEvent::ReachedStart;
                p -= std::floor(p);
            }
            break;
        case FollowWrap::PingPong:
            // A long step may bounce more than once; the last end touched is the one reported.
            for (int bounce = 0; bounce < 64 && (p > 1.0 || p < 0.0); ++bounce) {
                if (p > 1.0) {
                    p = 2.0 - p;
                    event = FollowEvent::ReachedEnd;
                } else {
                    p = -p;
                    event = FollowEvent::ReachedStart;
                }
                direction_ = -direction_;
            }
            p = std::clamp(p, 0.0, 1.0);
            break;
    }
    percent_ = p;
    return event;
}

}  // namespace engine
