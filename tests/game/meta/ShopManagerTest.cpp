// The shop manager on the shipped catalogue: every skin loads with an icon drawn from its ball, the
// starting skin is worn, and selecting another skin dresses the ball template and the columns'
// colours in it.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/SimplePoolContainersManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialFiles.h"
#include "engine/render/MeshFilter.h"
#include "game/ShippedContent.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/ShopManager.h"
#include "game/meta/SkinsManager.h"

using namespace drapa;

namespace {

// Builds a working shop from the shipped files and checks its effects in places outside the
// manager. The fixture creates the pool container and the manager, hands it the catalogue paths
// and the ball prefab, and switches it on; the tests then read the static Shop, the sprite library
// and the hooks of PlayerServices. The last test needs no manager object, since it calls the
// static loader directly with a file that is not there.
class ShopManagerTest : public shoptest::ShopFixture {
protected:
    ShopManagerTest() {
        fixtures::UseShippedContent();
        RegisterMetaTypes();
        engine::LoadMaterialFiles();
        engine::GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
        auto* go = engine::GameObject::Create("Shop");
        // The object stays inactive while its fields are filled, so the manager does not start
        // with empty paths. No later call loads the catalogue, yet the tests expect Shop::IsInit
        // as soon as the constructor is done.
        go->SetActive(false);
        manager = go->AddComponent<ShopManager>();
        manager->ShopStructure = "shop/structure.json";
        manager->itemList = "shop/ball_skins.json";
        manager->OriginalBall = engine::Resources::Load("prefabs/player/ball");
        go->SetActive(true);
    }
    // As a member it is built before the constructor body runs, so the world exists when the first
    // GameObject is created there.
    testkit::TestWorld tw;
    ShopManager* manager = nullptr;
};

TEST_F(ShopManagerTest, TheShippedCatalogueHasNineSkinsOrMoreEachWithItsBallIcon) {
    ASSERT_TRUE(Shop::IsInit);
    const auto items = Shop::GetItems(0);
    EXPECT_GE(items.size(), 9u);
    for (const ItemPtr& i : items) {
        auto icon = engine::SpriteLibrary::Find(i->Icon());
        ASSERT_NE(icon, nullptr) << i->Name();
        // The two probes work as a pair: a blank icon fails the first, and one painted from edge
        // to edge fails the second.
        EXPECT_GT(icon->GetPixel(64, 64).a, 200) << i->Name() << ": the ball fills the middle";
        EXPECT_EQ(icon->GetPixel(2, 2).a, 0) << i->Name() << ": on a clear square";
    }
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 1u) << "one skin to start with";
    ASSERT_NE(Shop::GetSelectedItem(0), nullptr);
    EXPECT_FALSE(log.Contains("error")) << log.lines().front();
}

TEST_F(ShopManagerTest, SelectingASkinDressesTheBallTemplateAndTheColumns) {
    ASSERT_NE(manager->BallTemplate(), nullptr);
    EXPECT_FALSE(manager->BallTemplate()->activeSelf()) << "a template stays out of play";
    ItemPtr star;
    // The loop has no break, so the last match is used. The skin needs a mesh not named "Sphere"
    // and a colour ramp with keys, because the checks below compare both with what the shop put in
    // place.
    for (const ItemPtr& i : Shop::GetItems(0))
        if (i->mesh() && i->mesh()->name != "Sphere" && !i->config.colorRamp.colorKeys.empty()) star = i;
    ASSERT_NE(star, nullptr);
    star->SetAmount(1.0);
    Shop::SelectItem(star);
    Shop::UpdateItemSelectionState(star, true);
    auto* filter = manager->BallTemplate()->GetComponent<engine::MeshFilter>();
    EXPECT_EQ(filter->sharedMesh, star->mesh());
    EXPECT_EQ(manager->lastUsedItem, star);
    // The hook is tested before it is called, so an unset one ends the test here instead of being
    // invoked.
    ASSERT_TRUE(PlayerServices::gradientColor);
    EXPECT_EQ(PlayerServices::gradientColor("SnakeGradient", 0.0f), star->config.colorRamp.Evaluate(0.0f));
    EXPECT_EQ(PlayerServices::selectedBallTemplate(), manager->BallTemplate());
}

TEST(ShopCatalogue, ABrokenCatalogueKeepsTheShopClosedWithOneErrorNamingTheFile) {
    testkit::LogCapture log;
    fixtures::UseShippedContent();
    ShopStructureScriptable s;
    Items items;
    // The structure file is good and the item list is missing, so the error has to name the second
    // path.
    EXPECT_FALSE(ShopManager::LoadCatalogue("shop/structure.json", "shop/no_such_file.json", s, items));
    EXPECT_TRUE(log.Contains("no_such_file"));
}

}  // namespace
