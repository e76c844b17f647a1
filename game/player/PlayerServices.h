// PlayerServices: the calls the player code makes into managers that later parts of the game own
// (sounds, haptics, score, the shop's ball template, skin gradients, the current level). Each is an
// optional function the owning manager installs; an empty one means the manager is absent, and the
// step that needs it is skipped. Depends on the core object model.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
class Transform;
class MeshRenderer;
}  // namespace engine

namespace drapa {

// What a jump area (its Jumper component) gives a head that enters it.
struct JumpAreaValues {
    float jumpSpeed = 0.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float boostSpeed = 0.0f;
    bool playEffect = false;
};

struct PlayerServices {
    // SoundManager: play a sound type by name with a kill time in seconds.
    static inline std::function<void(const std::string& sound, float killTime)> playSound;
    // HapticManager: play a haptic type by name ("SoftImpact", "Selection").
    static inline std::function<void(const std::string& haptic)> playHaptic;
    // ScoreManager: add to the score.
    static inline std::function<void(int amount)> addScore;
    // ShopManager: the ball template selected in the shop; null or empty falls back to the drapa's own.
    static inline std::function<engine::GameObject*()> selectedBallTemplate;
    // ShopConfig.ShopActivated: the shop rebuilds the balls at every level start.
    static inline std::function<bool()> shopActivated;
    // UpgradeManager.ballLv.
    static inline std::function<int()> ballUpgradeLevel;
    // SkinsManager: the active skin's gradient for a tag evaluated at t in [0, 1].
    static inline std::function<std::optional<engine::Color>(const std::string& gradientTag, float t)>
        gradientColor;
    // LevelController.CurrentLevel: the level object heads move under.
    static inline std::function<engine::Transform*()> currentLevel;
    // LevelBehaviour.SpawnDieParticles of the current level.
    static inline std::function<void(engine::MeshRenderer* renderer, const glm::vec3& position)>
        spawnDieParticles;
    // LevelBehaviour.SpawnHitBurst of the current level: `pieces` bits of broken balls at a hit.
    static inline std::function<void(const glm::vec3& position, int pieces)> spawnHitBurst;
    // PopUpManager: a text pop-up at a world position.
    static inline std::function<void(const std::string& text, const glm::vec3& position)> showText;
    // CoinsManager.AddDiamondAnimated from a world position.
    static inline std::function<void(int amount, const glm::vec3& from)> addDiamondAnimated;
    // DifficultyConfig.Speed() while UseDifficulty.
    static inline std::function<std::optional<float>()> difficultySpeedFactor;
    // AbTestConfig.UseSounds.
    static inline std::function<bool()> useSounds;

    // The Jumper of a jump-area object, or none.
    static inline std::function<std::optional<JumpAreaValues>(engine::GameObject* area)> jumpArea;

    static void PlaySound(const std::string& sound, float killTime = 5.0f) {
        if (playSound) playSound(sound, killTime);
    }
    static void PlayHaptic(const std::string& haptic) {
        if (playHaptic) playHaptic(haptic);
    }
    // Forgets every installed call (tests, a new game load).
    static void Reset() {
        playSound = {};
        playHaptic = {};
        addScore = {};
        selectedBallTemplate = {};
        shopActivated = {};
        ballUpgradeLevel = {};
        gradientColor = {};
        currentLevel = {};
        spawnDieParticles = {};
        spawnHitBurst = {};
        showText = {};
        addDiamondAnimated = {};
        difficultySpeedFactor = {};
        useSounds = {};
        jumpArea = {};
    }
};

}  // namespace drapa
