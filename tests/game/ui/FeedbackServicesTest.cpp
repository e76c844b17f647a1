// The game's calls into the feedback services: sounds and haptics named by the player code reach
// their managers, unknown names are logged, the A/B record gates sounds, and the score calls of
// the player code and the level controller reach the score keeper.
#include <gtest/gtest.h>

#include "core/EffectsManager.h"
#include "core/FeedbackSwitches.h"
#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "engine/device/Haptics.h"
#include "engine/device/RecordingHaptics.h"
#include "game/flow/LevelController.h"
#include "game/player/PlayerServices.h"
#include "game/ui/FeedbackServices.h"
#include "game/ui/ScoreManager.h"
#include "platform/PreLoader.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {
namespace {

// Installs the feedback services and a recording haptics device, then calls the static hooks the
// player and level code use and checks what arrives at the managers. The hooks, switches and
// configuration records are shared static state, so the destructor empties them after each test.
// Tests that change the cohort record do so before MakeSounds, because the sound manager takes its
// active state from it.
class FeedbackServicesTest : public HudFixture {
protected:
    FeedbackServicesTest() {
        PreLoader::ResetConfigs();
        InstallFeedbackServices();
        engine::SetCurrentHaptics(&haptics);
    }
    ~FeedbackServicesTest() override {
        // The device is a member of this fixture, so the global pointer to it is cleared before
        // the member is destroyed.
        engine::SetCurrentHaptics(nullptr);
        PlayerServices::Reset();
        FeedbackSwitches::Reset();
        LevelController::currentScore = {};
        LevelController::resetScore = {};
        EffectsManager::popUpText = {};
        PreLoader::ResetConfigs();
    }
    SoundManager* MakeSounds() {
        engine::GameObject* go = engine::GameObject::Create("Sounds");
        auto* sounds = go->AddComponent<SoundManager>();
        // Only DestroyBall has a template, so it is the one sound these tests can play.
        sounds->Sounds.push_back({SoundType::DestroyBall, tw.world().CreateTemplate("Pop")});
        go->AddComponent<HapticManager>();
        // The step lets both managers start before a test calls them.
        tw.Step();
        return sounds;
    }
    engine::RecordingHaptics haptics;
};

TEST_F(FeedbackServicesTest, NamedSoundsAndHapticsReachTheirManagers) {
    SoundManager* sounds = MakeSounds();
    PlayerServices::PlaySound("DestroyBall", 5.0f);
    EXPECT_EQ(sounds->CountPlayingSounds(), 1);
    // Names match by exact case, so this one is logged and the playing count stays at 1.
    PlayerServices::PlaySound("Destroyball", 5.0f);
    EXPECT_TRUE(tw.log.Contains("No sound type named 'Destroyball'"));
    EXPECT_EQ(sounds->CountPlayingSounds(), 1);
    PlayerServices::PlayHaptic("SoftImpact");
    // Comparing the whole list also proves that one call gives exactly one haptic.
    EXPECT_EQ(haptics.GetHapticTypes(), std::vector<engine::HapticType>{engine::HapticType::SoftImpact});
    // The beginning of a valid name is not enough.
    PlayerServices::PlayHaptic("Soft");
    EXPECT_TRUE(tw.log.Contains("No haptic type named 'Soft'"));
}

TEST_F(FeedbackServicesTest, TheCohortRecordGatesSoundsAndButtonHaptics) {
    // The two switches are set to opposite values, which shows that turning sounds off leaves
    // button haptics on.
    PreLoader::AbTestConfig.UseSounds = false;
    PreLoader::AbTestConfig.HapticButtons = true;
    SoundManager* sounds = MakeSounds();
    EXPECT_FALSE(sounds->SoundIsActive);
    PlayerServices::PlaySound("DestroyBall", 5.0f);
    EXPECT_EQ(sounds->CountPlayingSounds(), 0);
    EXPECT_FALSE(PlayerServices::useSounds());
    EXPECT_TRUE(FeedbackSwitches::HapticButtons());
}

TEST_F(FeedbackServicesTest, ScoreCallsReachTheKeeper) {
    // No step is needed: the keeper receives score calls as soon as it is added.
    auto* keeper = engine::GameObject::Create("Score")->AddComponent<ScoreManager>();
    PlayerServices::addScore(1);
    PlayerServices::addScore(1);
    EXPECT_EQ(keeper->Score(), 2);
    EXPECT_EQ(LevelController::currentScore(), 2);
    // Resetting clears the running score of 2 but keeps it as the best.
    LevelController::resetScore();
    EXPECT_EQ(keeper->Score(), 0);
    EXPECT_EQ(keeper->BestScore(), 2);
}

}  // namespace
}  // namespace drapa
