// The ball upgrade on the road: bought during a level it adds a ball to the drapa at once, and every
// later drapa starts with (level - 1) balls more.
#include <gtest/gtest.h>

#include "game/meta/UpgradeManager.h"
#include "tests/game/track/PayoutFixture.h"

namespace drapa {
namespace {

using UpgradeInLevelTest = PayoutFixture;

TEST_F(UpgradeInLevelTest, ABallUpgradeShowsOnTheDrapaAtOnceAndAtEveryLaterStart) {
    InstallMetaServices();
    auto* upgrades = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
    upgrades->offerGiftWhenFirstLevelReady = false;
    DrapaBehaviour* d = MakeLevel(2, 5);
    const int before = d->GetBallsCount();
    upgrades->AddLv(UpgradeType::ball, 1);
    EXPECT_EQ(d->GetBallsCount(), before + 1);
    upgrades->AddLv(UpgradeType::ball, 5);
    EXPECT_EQ(d->GetBallsCount(), before + 2) << "one ball per purchase, whatever the step";
    ASSERT_TRUE(PlayerServices::ballUpgradeLevel);
    EXPECT_EQ(PlayerServices::ballUpgradeLevel(), 7);
}

}  // namespace
}  // namespace drapa
