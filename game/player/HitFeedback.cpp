// HitFeedback: a stronger hit inside the cooldown still shakes (a cut of a whole column must not be
// swallowed by the light shake of the ball before it); an equal or weaker one waits.
#include "game/player/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/EffectsManager.h"
#include "engine/runtime/Time.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Turns each reported hit into a burst, and at a limited rate into a shake with its haptic and a
// sound. The hook set by InstallHitFeedback passes the hit to OnHit, where BurstPiecesFor decides
// whether there is feedback at all and ShakeFor grades it. The cooldown times and the last
// strength live in one HitFeedback, so hits of all kinds share them.
HitShake HitFeedback::ShakeFor(ObstacleHitKind kind, int balls) {
    if (kind == ObstacleHitKind::WallBroken) return HitShake::Heavy;
    if (balls >= 10) return HitShake::Heavy;
    if (balls >= 3) return HitShake::Medium;
    return HitShake::Light;
}

// Grows by two pieces per ball up to the cap: 1 ball gives 6, 3 give 10, and from 10 on it stays
// at 24. A zero also tells OnHit to skip the shake, haptic and sound.
int HitFeedback::BurstPiecesFor(ObstacleHitKind kind, int balls) {
    switch (kind) {
        case ObstacleHitKind::Cut:
        case ObstacleHitKind::Worn:
            return balls <= 0 ? 0 : std::min(kMaxBurstPieces, 4 + 2 * balls);
        case ObstacleHitKind::WallBroken:
            return kMaxBurstPieces;
        case ObstacleHitKind::Pit:
        case ObstacleHitKind::Released:
        case ObstacleHitKind::GivenBack:
            return 0;
    }
    return 0;
}

void HitFeedback::OnHit(ObstacleHitKind kind, int balls, const glm::vec3& where, float now) {
    const int pieces = BurstPiecesFor(kind, balls);
    if (pieces <= 0) return;
    // A NaN or infinite position drops the whole hit before any cooldown is touched.
    if (!std::isfinite(where.x) || !std::isfinite(where.y) || !std::isfinite(where.z)) return;
    if (outputs_.burst) outputs_.burst(where, pieces);

    const HitShake strength = ShakeFor(kind, balls);
    const bool stronger = static_cast<int>(strength) > static_cast<int>(lastStrength_);
    // The strength compared is that of the last shake played, however long ago. A Medium 0.1 s
    // after a Light passes and restarts the 0.25 s wait; another Medium then waits. A clock that
    // has gone backwards also passes, or feedback would stay silent until it caught up.
    if (now - lastShake_ >= kShakeCooldown || now < lastShake_ || stronger) {
        lastShake_ = now;
        lastStrength_ = strength;
        if (outputs_.shake) outputs_.shake(strength);
        if (outputs_.haptic) outputs_.haptic(strength == HitShake::Light ? "LightImpact" : "MediumImpact");
    }
    if (now - lastSound_ >= kSoundCooldown || now < lastSound_) {
        lastSound_ = now;
        if (outputs_.sound) outputs_.sound("HitBadObstacle");
    }
}

void InstallHitFeedback() {
    HitFeedbackOutputs outputs;
    outputs.burst = [](const glm::vec3& where, int pieces) {
        if (PlayerServices::spawnHitBurst) PlayerServices::spawnHitBurst(where, pieces);
    };
    outputs.shake = [](HitShake strength) {
        EffectsManager* effects = EffectsManager::Instance();
        if (!effects) return;
        using Impulse = CameraImpulseController::ImpulseType;
        effects->CameraShake(strength == HitShake::Heavy    ? Impulse::Heavy
                             : strength == HitShake::Medium ? Impulse::Medium
                                                            : Impulse::Light);
    };
    outputs.sound = [](const std::string& sound) { PlayerServices::PlaySound(sound, 2.0f); };
    outputs.haptic = [](const std::string& haptic) { PlayerServices::PlayHaptic(haptic); };
    // Shared ownership keeps one set of cooldowns across copies of the hook; installing again
    // starts with fresh ones.
    auto feedback = std::make_shared<HitFeedback>(std::move(outputs));
    ObstacleHits::onHit = [feedback](ObstacleHitKind kind, int balls, const glm::vec3& where) {
        feedback->OnHit(kind, balls, where, engine::Time::time());
    };
}

void UninstallHitFeedback() {
    // Only the hook goes; ObstacleHits keeps its tally.
    ObstacleHits::onHit = {};
}

}  // namespace drapa
