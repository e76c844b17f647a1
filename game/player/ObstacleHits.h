// ObstacleHits: the one place every ball the road takes is reported (a bar's cut, a block or glass
// ball worn down, a pit or release trigger): the running tally the bot reports, and an optional hook
// for hit feedback (burst, shake, sound) that the effects code installs. Depends on GLM.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

namespace drapa {

enum class ObstacleHitKind { Cut, Worn, Pit, Released, GivenBack, WallBroken };

struct ObstacleHits {
    // Balls taken from the drapa since the last Reset (balls given back are taken off again).
    static inline long long total = 0;
    // Feedback for each hit; empty when nothing listens.
    static inline std::function<void(ObstacleHitKind kind, int balls, const glm::vec3& where)> onHit;

    static void Report(ObstacleHitKind kind, int balls, const glm::vec3& where) {
        if (kind == ObstacleHitKind::GivenBack) {
            total -= balls;
        } else if (kind != ObstacleHitKind::WallBroken) {
            total += balls;
        }
        if (onHit) onHit(kind, balls, where);
    }
    static void Reset() { total = 0; }
};

}  // namespace drapa
