// Road pickups: collected by the player's layers only, a coin flies one coin and a diamond one
// diamond (once, however many balls touch it in a frame), each pops "+1"; the coin spins.
#include <gtest/gtest.h>

#include "game/meta/CoinBehaviour.h"
#include "game/meta/DiamondBehaviour.h"
#include "game/player/PlayerLayers.h"
#include "tests/game/meta/MetaFixture.h"

namespace drapa {
namespace {

// Calls Collect directly with objects on chosen layers, so no physics contact is needed, and
// follows each pickup into the wallet. The wallet and the panel are made first because a collected
// coin travels as an icon before it is credited. Texts and sounds are recorded through the
// PlayerServices hooks, which the base fixture resets when the test ends.
class PickupTest : public MetaFixture {
protected:
    PickupTest() {
        MakeWallet();
        MakePanel();
        PlayerServices::showText = [this](const std::string& t, const glm::vec3&) { texts.push_back(t); };
        PlayerServices::playSound = [this](const std::string& s, float) { sounds.push_back(s); };
    }
    engine::GameObject* On(std::string_view layer) {
        engine::GameObject* go = engine::GameObject::Create(std::string(layer));
        go->SetLayer(PlayerLayers::Layer(layer));
        return go;
    }
    const engine::LayerMask playerMask = engine::LayerMask::GetMask({"Player", "PlayerHead"});
    std::vector<std::string> texts, sounds;
};

TEST_F(PickupTest, ACoinIsCollectedOnceByThePlayerAndFliesOneCoin) {
    auto* coin = engine::GameObject::Create("Coin")->AddComponent<CoinBehaviour>();
    coin->PickupLayerMask = playerMask;
    EXPECT_FALSE(coin->Collect(On("Obstacle")));
    EXPECT_FALSE(coin->Collect(On("Physical Balls")));
    EXPECT_TRUE(coin->Collect(On("PlayerHead")));
    EXPECT_FALSE(coin->Collect(On("Player"))) << "same frame, before the coin is gone";
    EXPECT_EQ(texts, std::vector<std::string>{"+1"});
    EXPECT_EQ(panel->IconsInFlight(), 1);
    // Long enough for the icon to land; the coin counts only then and not at the touch.
    Seconds(1.1f);
    EXPECT_EQ(wallet->Coins(), 1);
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
}

TEST_F(PickupTest, ADiamondTouchedByTwoBallsInOneFrameCreditsOnce) {
    engine::GameObject* go = engine::GameObject::Create("Diamond");
    auto* diamond = go->AddComponent<DiamondBehaviour>();
    diamond->PickupLayerMask = playerMask;
    engine::GameObject* fx = engine::GameObject::Create("Sparkle", go->transform());
    diamond->Particles = fx->AddComponent<engine::ParticleSystem>();
    // A raw pointer could not show that the object is gone, whereas this reference turns false
    // once it is destroyed.
    const engine::Ref<DiamondBehaviour> alive(diamond);
    EXPECT_TRUE(diamond->Collect(On("Player")));
    EXPECT_FALSE(diamond->Collect(On("Player")));
    EXPECT_TRUE(diamond->IsUsed);
    EXPECT_EQ(sounds, std::vector<std::string>{"CollectGem"});
    EXPECT_EQ(fx->transform()->parent(), nullptr) << "the sparkle stays behind";
    // The diamond outlives Collect until the frame is stepped, which is why a second ball can
    // still touch it and why IsUsed can be read above.
    tw.Step();
    EXPECT_FALSE(bool(alive)) << "the diamond is gone";
    Seconds(1.1f);
    // The credit goes to the level's own count, and the stored total stays at 0.
    EXPECT_EQ(wallet->curLvDiamonds(), 1);
    EXPECT_EQ(wallet->Diamonds(), 0);
}

TEST_F(PickupTest, TheCoinSpinsAboutTheUpAxis) {
    auto* coin = engine::GameObject::Create("Coin")->AddComponent<CoinBehaviour>();
    Seconds(0.6f);  // 90 degrees at 150 per second
    const glm::vec3 forward = coin->transform()->rotation() * glm::vec3(0, 0, 1);
    // The absolute value accepts a turn in either direction, and the tolerance of 0.05 allows
    // about 18 degrees of error from whole frames. The height check that follows rules out a tilt.
    EXPECT_NEAR(std::abs(forward.x), 1.0f, 0.05f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace drapa
