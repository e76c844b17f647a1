// HitFeedback: what the player sees, feels and hears when the road takes balls: a burst of pieces
// where the balls broke, a camera shake that grows with the loss, a hit sound and an impact haptic.
// A wall of balls wearing down reports one hit per ball, many per frame, so shakes, sounds and
// haptics are spaced out (a cooldown each) while every burst is kept. The outputs are calls the
// game wires to its services (ObstacleHits::onHit, the effects, sound and haptic managers), so the
// choices are tested without a scene. Depends on ObstacleHits.
#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "game/player/ObstacleHits.h"

namespace drapa {

enum class HitShake { Light, Medium, Heavy };

struct HitFeedbackOutputs {
    std::function<void(const glm::vec3& where, int pieces)> burst;
    std::function<void(HitShake strength)> shake;
    std::function<void(const std::string& sound)> sound;
    std::function<void(const std::string& haptic)> haptic;
};

class HitFeedback {
public:
    static constexpr float kShakeCooldown = 0.25f;  // seconds of game time
    static constexpr float kSoundCooldown = 0.08f;
    static constexpr int kMaxBurstPieces = 24;

    explicit HitFeedback(HitFeedbackOutputs outputs) : outputs_(std::move(outputs)) {}

    // One hit at game time `now`. Pits and released balls fall out of view on their own and get no
    // feedback here; balls given back are good news.
    void OnHit(ObstacleHitKind kind, int balls, const glm::vec3& where, float now);

    // The shake for a loss of `balls` (a broken wall shakes hard whatever it cost).
    static HitShake ShakeFor(ObstacleHitKind kind, int balls);
    // Pieces in the burst for a loss of `balls`, 0 for none.
    static int BurstPiecesFor(ObstacleHitKind kind, int balls);

private:
    HitFeedbackOutputs outputs_;
    float lastShake_ = -1e9f;
    float lastSound_ = -1e9f;
    HitShake lastStrength_ = HitShake::Light;
};

// Installs ObstacleHits::onHit with feedback through the game's managers; Uninstall clears it.
void InstallHitFeedback();
void UninstallHitFeedback();

}  // namespace drapa
