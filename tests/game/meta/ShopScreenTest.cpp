// The shop screen built from the shipped prefab and catalogue, in a world with the wallet, the main
// game UI's holder and the desktop publisher host: opening it hides the main UI, its tiles say
// locked / owned / in use, the random skin costs 3000 per skin owned (enough, exactly enough, too
// little), the last skin hides the sale, the video for diamonds pays only when the host grants it,
// a locked tile shows its silhouette, and the preview pops in.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/render/MaterialFiles.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Resources.h"
#include "game/ShippedContent.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopButton.h"
#include "game/meta/ShopManager.h"
#include "game/meta/ShopPreviewItem.h"
#include "game/meta/ShopVisual.h"
#include "game/ui/ScreenTypes.h"
#include "game/ui/ScreenBackKey.h"
#include "game/ui/UIParent.h"
#include "platform/OrboVideoStr.h"
#include "tests/game/meta/ShopFixture.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Each test gets a newly instantiated shop and opening button. screen is looked up by type after
// start-up and stays null if the prefab fails to give one, which is why the first test asserts it
// before use.
class ShopScreenTest : public PlatformFixture {
protected:
    explicit ShopScreenTest(host::AdPolicy policy = {}) : PlatformFixture(std::move(policy)) {
        // Shop is used through static calls, so skins unlocked by an earlier test would still be
        // owned here. The destructor resets it again for whichever fixture runs next.
        Shop::ResetForTests();
        // Set before any prefab is instantiated, so that whatever the shop stores or reads while
        // starting goes to this test's folder.
        engine::Application::SetPersistentDataPath(folder.path.string());
        fixtures::UseShippedContent();
        RegisterMetaTypes();
        RegisterScreenTypes();
        engine::LoadMaterialFiles();
        engine::GameObject* w = engine::GameObject::Create("Wallet");
        wallet = w->AddComponent<CoinsManager>();
        // A bare object is enough for the main UI, because the tests look at nothing but its
        // active flag.
        engine::GameObject* mainUI = engine::GameObject::Create("MainUI");
        engine::GameObject* holder = engine::GameObject::Create("UIParent");
        holder->AddComponent<UIParent>()->mainUI = mainUI;
        shopRoot = engine::Instantiate(engine::Resources::Load("prefabs/meta/shop"));
        shopRoot->SetActive(true);
        buttonRoot = engine::Instantiate(engine::Resources::Load("prefabs/meta/shop_button"), canvasRect->transform());
        buttonRoot->SetActive(true);
        // The local variable above hides the member of the same name, so the member has to be
        // assigned through this.
        this->mainUI = mainUI;
        // Two frames let the instantiated components start. The first test relies on the shop
        // being ready but still closed after them.
        tw.Step(2);
        screen = engine::FindObjectOfType<ShopVisual>();
    }
    ~ShopScreenTest() override { Shop::ResetForTests(); }

    // Flattens the pages of the current category, in page order. Without a screen or category the
    // list is empty and a loop over it would pass without checking a thing, so callers must first
    // test its size or what they found in it.
    std::vector<ItemVisual*> Tiles() const {
        std::vector<ItemVisual*> out;
        if (!screen || !screen->CurrentCategory()) return out;
        for (auto& p : screen->CurrentCategory()->PageVisualList)
            for (auto& t : p.Get()->items) out.push_back(t.Get());
        return out;
    }
    // Matches by item, not by name, and returns null when the current category has no tile for it.
    ItemVisual* TileOf(const ItemPtr& item) const {
        for (ItemVisual* t : Tiles())
            if (t->Item == item) return t;
        return nullptr;
    }
    static std::string Status(ItemVisual* t) { return t->statusText.Get()->text; }
    std::string Price() const { return screen->curCostText.Get()->text; }
    // Reads the button's own flag, so the answer is about the sale itself and does not turn false
    // just because a parent is hidden.
    bool SaleShown() const { return screen->randomUnlockBtn.Get()->activeSelf(); }
    // Opens the shop through the button's click handler, as a player would, then runs one frame so
    // that the change has settled before a test looks at it.
    void Open() {
        buttonRoot->GetComponent<ShopButton>()->OnClick();
        tw.Step();
    }

    // Members are destroyed after the destructor's body, so the folder still exists while Shop is
    // being reset.
    shoptest::TempFolder folder;
    CoinsManager* wallet = nullptr;
    engine::GameObject* mainUI = nullptr;
    engine::GameObject* shopRoot = nullptr;
    engine::GameObject* buttonRoot = nullptr;
    ShopVisual* screen = nullptr;
};

TEST_F(ShopScreenTest, OpeningShowsEveryTileHidesTheMainUIAndClosingBringsItBack) {
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isInit);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_TRUE(buttonRoot->activeSelf()) << "the shop button shows once the shop is ready";
    Open();
    EXPECT_TRUE(screen->IsShown());
    EXPECT_FALSE(mainUI->activeSelf());
    EXPECT_TRUE(screen->shopCamera.Get()->activeSelf()) << "the preview stage shows with the screen";
    const auto tiles = Tiles();
    // Also guards the loop below, which would pass on an empty list.
    ASSERT_EQ(tiles.size(), Shop::GetItems(0).size());
    int inUse = 0;
    for (ItemVisual* t : tiles) {
        // IsMaxedOut is what counts as owned for a skin. An owned tile then reads in use or owned
        // according to IsUsed, and shows its icon untinted.
        if (t->Item->IsMaxedOut()) {
            EXPECT_EQ(Status(t), t->Item->IsUsed() ? ItemVisual::kInUseText : ItemVisual::kOwnedText);
            EXPECT_EQ(t->collectibleIcon.Get()->color, engine::Color::White());
        } else {
            EXPECT_EQ(Status(t), ItemVisual::kLockedText) << t->Item->Name();
            EXPECT_TRUE(t->lockedImage.Get()->activeSelf());
            // Alpha stays at 1 while red, green and blue are 0, so the icon keeps its outline and
            // loses its colours.
            EXPECT_EQ(t->collectibleIcon.Get()->color, (engine::Color{0, 0, 0, 1})) << "a locked skin is a silhouette";
            // The toggle is dead on a locked tile. Presses there go to BackupButton, which another
            // test uses to bring up the silhouette.
            EXPECT_FALSE(t->toggle.Get()->interactable);
        }
        if (t->IsSelected()) {
            ++inUse;
            EXPECT_FLOAT_EQ(t->transform()->localScale().x, ItemVisual::kSelectedScale);
            EXPECT_TRUE(t->checkImg.Get()->activeSelf());
        }
    }
    // The starting skin has to be the single selected tile: none selected or two selected both
    // fail here.
    EXPECT_EQ(inUse, 1);
    // One skin is owned at the start, so the price is 1 x 3000.
    EXPECT_EQ(Price(), "3000");
    // Closing happens in two parts: IsShown turns false at once, while the main UI and the preview
    // stage change over on the next frame.
    screen->Hide();
    EXPECT_FALSE(screen->IsShown());
    // The press that closed the shop is still being handed round this frame: the screen keeps
    // catching it, so it cannot reach the road and start the level behind the start screen.
    EXPECT_FALSE(mainUI->activeSelf());
    // The same screen point is probed before and after the step, so the different answer can come
    // only from the shop letting go of input.
    EXPECT_TRUE(ui.eventSystem().IsPointerOverUI({270.0f, 100.0f}));
    tw.Step();
    EXPECT_TRUE(mainUI->activeSelf());
    EXPECT_FALSE(ui.eventSystem().IsPointerOverUI({270.0f, 100.0f}));
    EXPECT_FALSE(screen->shopCamera.Get()->activeSelf());
}

// diamonds is the balance before the click and left the balance after it: 10000 - 3000 = 7000 for
// a sale, unchanged for a refusal.
struct SaleCase {
    int diamonds;
    bool bought;
    int left;
};

class ShopSaleTest : public ShopScreenTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(ShopSaleTest, TheRandomSkinCostsThreeThousandPerSkinOwned) {
    const SaleCase c = GetParam();
    // Set before opening, so the price is coloured against this balance as soon as the screen
    // shows.
    wallet->SetDiamonds(c.diamonds);
    Open();
    // Read before the click, because a sale makes this item owned and the shop's next pick is then
    // another one.
    const ItemPtr next = Shop::GetPreSelectedItem(0);
    ASSERT_NE(next, nullptr);
    // Both sides are booleans: 2999 must give a price that is not white, while 3000 and 10000 must
    // give a white one.
    EXPECT_EQ(screen->curCostText.Get()->color == engine::Color::White(), c.diamonds >= 3000) << "red when short";
    screen->OnRandomUnlockClick();
    tw.Step();
    EXPECT_EQ(wallet->Diamonds(), c.left);
    EXPECT_EQ(next->IsMaxedOut(), c.bought);
    if (c.bought) {
        // A bought skin is also put on at once, and the checks below follow it through the tile,
        // the shop's selection and the mesh of the ball template.
        EXPECT_TRUE(next->IsUsed());
        EXPECT_EQ(Status(TileOf(next)), ItemVisual::kInUseText);
        EXPECT_TRUE(TileOf(next)->IsSelected());
        EXPECT_EQ(Shop::GetSelectedItem(0), next);
        // Two skins are now owned, so the next one costs 2 x 3000.
        EXPECT_EQ(Price(), "6000");
        EXPECT_EQ(ShopManager::Instance()->lastUsedItem, next) << "the balls wear it";
        EXPECT_EQ(ShopManager::Instance()->BallTemplate()->GetComponent<engine::MeshFilter>()->sharedMesh, next->mesh());
        EXPECT_EQ(LastMessage(), "");
    } else {
        EXPECT_EQ(LastMessage(), ShopVisual::kNotEnoughDiamonds);
        // The starting skin is still the only one unlocked, so the price has not moved either.
        EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 1u);
        EXPECT_EQ(Price(), "3000");
    }
}

// One diamond short, exactly enough with nothing left, and more than enough, so that an off-by-one
// in the comparison shows up.
INSTANTIATE_TEST_SUITE_P(Diamonds, ShopSaleTest,
                         ::testing::Values(SaleCase{2999, false, 2999}, SaleCase{3000, true, 0},
                                           SaleCase{10000, true, 7000}));

TEST_F(ShopScreenTest, BuyingTheLastSkinHidesTheSaleAndPricesClimbOnTheWay) {
    // Buying n - 1 skins costs 1500 x n x (n - 1) in total, so a million pays for a catalogue of
    // up to 26 skins (975000). A larger one needs a bigger balance here.
    wallet->SetDiamonds(1000000);
    Open();
    int spent = 0;
    const size_t skins = Shop::GetItems(0).size();
    // owned starts at 1 for the starting skin and stops before skins, since the last purchase
    // completes the set. Four skins would mean three purchases: 3000 + 6000 + 9000 = 18000.
    for (size_t owned = 1; owned < skins; ++owned) {
        ASSERT_TRUE(SaleShown());
        EXPECT_EQ(Price(), std::to_string(owned * 3000));
        spent += int(owned) * 3000;
        screen->OnRandomUnlockClick();
        tw.Step();
    }
    EXPECT_FALSE(SaleShown());
    EXPECT_EQ(wallet->Diamonds(), 1000000 - spent);
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), skins);
    screen->OnRandomUnlockClick();  // a tap already on its way: nothing happens
    EXPECT_EQ(wallet->Diamonds(), 1000000 - spent);
}

// With one skin owned the threshold is 1 x 5000, which is 2000 above the price of the next skin.
// The frame after each balance change gives the button time to follow it.
TEST_F(ShopScreenTest, TheArrowShowsFromFiveThousandPerSkinOwned) {
    auto* button = buttonRoot->GetComponent<ShopButton>();
    wallet->SetDiamonds(4999);
    tw.Step();
    EXPECT_FALSE(button->arrow.Get()->activeSelf());
    wallet->SetDiamonds(5000);
    tw.Step();
    EXPECT_TRUE(button->arrow.Get()->activeSelf());
    EXPECT_EQ(ShopButton::ArrowThreshold(), 5000);
}

TEST_F(ShopScreenTest, ALockedTileShowsItsSilhouetteAndSelectingItNeverReachesThePreview) {
    Open();
    ItemVisual* locked = nullptr;
    // Keeps the last locked tile found. Any locked tile would do.
    for (ItemVisual* t : Tiles())
        if (!t->Item->IsMaxedOut()) locked = t;
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->BackupButton.Get()->interactable);
    locked->BackupButton.Get()->Press();
    tw.Step();
    auto* block = engine::FindObjectOfType<ShopPreviewItem>();
    ASSERT_NE(block, nullptr);
    // Pressing a locked tile shows its item on the block without unlocking it.
    EXPECT_EQ(block->ShownItem(), locked->Item);
    ASSERT_EQ(block->ballList.size(), 60u);
    auto* r = block->ballList.front().Get()->GetComponent<engine::MeshRenderer>();
    // The silhouette is the skin's own mesh drawn with the block's HiddenMaterial, so the shape is
    // real and only the surface is hidden.
    EXPECT_EQ(r->sharedMaterial(), block->HiddenMaterial);
    EXPECT_EQ(block->ballList.front().Get()->GetComponent<engine::MeshFilter>()->sharedMesh, locked->Item->mesh());
    // Taken before the selection changes, to prove further down that the preview already held an
    // item on opening.
    const ItemPtr shown = screen->shopPreview.Get()->item;
    // Goes straight to the shop's selection, past the tile and its disabled toggle. The preview
    // follows, even though the item is still locked.
    Shop::UpdateItemSelectionState(locked->Item, true);
    EXPECT_EQ(screen->shopPreview.Get()->item, locked->Item);
    EXPECT_NE(screen->shopPreview.Get()->previewInstance.Get(), nullptr);
    EXPECT_NE(shown, nullptr);
}

TEST_F(ShopScreenTest, TheFirstPreviewPopsFromNothingAndAReplacementFromEightTenths) {
    Open();
    ShopPreview* preview = screen->shopPreview.Get();
    engine::GameObject* first = preview->previewInstance.Get();
    ASSERT_NE(first, nullptr);
    tw.Step(FramesFor(0.25f));
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 1.0f);
    // A second skin chosen while the first is shown.
    wallet->SetDiamonds(3000);
    // Buying is used here as a way to select a second skin. No frame runs before the scale is
    // read, so the value checked is where the pop starts.
    screen->OnRandomUnlockClick();
    engine::GameObject* second = preview->previewInstance.Get();
    // The preview makes a new instance for the new skin, so first must not be used after this
    // point.
    ASSERT_NE(second, first);
    EXPECT_FLOAT_EQ(second->transform()->localScale().x, 0.8f);
    tw.Step(FramesFor(0.3f));
    const float mid = second->transform()->localScale().x;
    EXPECT_GT(mid, 0.8f);
    EXPECT_LT(mid, 1.0f) << "0.6 s with fadingDuration 1";
    // 0.3 s and 0.4 s together make 0.7 s, past the 0.6 s pop, so the scale must have settled at
    // 1.
    tw.Step(FramesFor(0.4f));
    EXPECT_FLOAT_EQ(second->transform()->localScale().x, 1.0f);
}

// fill and failure go into the host's ad policy, and gained is the change in balance expected.
// name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct VideoCase {
    const char* name;
    double fill, failure;
    bool testBuild;
    int gained;
};

class ShopVideoTest : public ShopScreenTest, public ::testing::WithParamInterface<VideoCase> {
protected:
    // The host takes its policy at construction, so it must be passed down here. GetParam already
    // works at this point because the parameter is set before the fixture is built.
    ShopVideoTest() : ShopScreenTest(PolicyOf(GetParam().fill, GetParam().failure, 1.0f)) {
        OrboChannel::overrides.isTest = GetParam().testBuild;
    }
};

TEST_P(ShopVideoTest, DiamondsComeOnlyWithAGrantedVideo) {
    const VideoCase& c = GetParam();
    const int before = wallet->Diamonds();
    Open();
    // A fill of 0 means that no video can be offered: the button stays hidden and the click is
    // skipped.
    const bool ready = c.fill > 0;
    EXPECT_EQ(screen->videoForDiamondsBtn.Get()->activeSelf(), ready);
    if (ready) {
        screen->OnVideoForDiamondsClick();
        // Gives the host time to finish the video and report its result before the balance is
        // read.
        tw.Step(FramesFor(1.5f));
    }
    // Compares the change, so the starting balance does not matter. In the failed case the button
    // was shown and clicked, and the gain must still be 0.
    EXPECT_EQ(wallet->Diamonds() - before, c.gained);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ShopVideoTest,
                         ::testing::Values(VideoCase{"granted", 1.0, 0.0, false, ShopVisual::kVideoDiamonds},
                                           VideoCase{"granted_test_build", 1.0, 0.0, true, ShopVisual::kTestVideoDiamonds},
                                           VideoCase{"failed", 1.0, 1.0, false, 0},
                                           VideoCase{"not_ready", 0.0, 0.0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drapa

namespace drapa {
namespace {

// Covers the way to get a skin without paying: no diamonds are set here, and the unlock goes
// through ShopManager and not the sale button.
TEST_F(ShopScreenTest, TheShopsNextSkinIsHandedOverAndWorn) {
    Open();
    const ItemPtr next = ShopManager::PreSelectedSkin();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, Shop::GetPreSelectedItem(0));
    // The offer's own preview: the block in that skin, in colour.
    auto* block = engine::FindObjectOfType<ShopPreviewItem>();
    ASSERT_NE(block, nullptr);
    // Passing false asks for the skin in its own material, although it is still locked at this
    // moment.
    block->ShowLockedItem(next, false);
    auto* ball = block->ballList.front().Get()->GetComponent<engine::MeshRenderer>();
    EXPECT_NE(ball->sharedMaterial(), block->HiddenMaterial) << "the skin itself, not its silhouette";
    ASSERT_TRUE(ShopManager::UnlockPreSelectedSkin());
    EXPECT_TRUE(next->IsMaxedOut());
    EXPECT_EQ(Shop::GetSelectedItem(0), next);
    EXPECT_EQ(ShopManager::Instance()->lastUsedItem, next) << "the balls wear it";
    // Every skin owned: nothing left to hand over.
    while (ShopManager::UnlockPreSelectedSkin()) {
    }
    // The loop above ends at the first false, which means that there was no skin left to give.
    // From then on the next skin is null, so callers must check for it.
    EXPECT_EQ(ShopManager::PreSelectedSkin(), nullptr);
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), Shop::GetItems(0).size());
}

}  // namespace
}  // namespace drapa

namespace drapa {
namespace {

TEST_F(ShopScreenTest, TheBackKeyClosesTheShopAsItsBackButtonDoes) {
    // False means that the key was not used, so a closed shop must not claim it.
    EXPECT_FALSE(TakeBackKey()) << "nothing of the shop's to close";
    Open();
    EXPECT_TRUE(TakeBackKey());
    EXPECT_FALSE(screen->IsShown());
    // The main UI returns one frame after the close, just as it does after Hide.
    tw.Step();
    EXPECT_TRUE(mainUI->activeSelf());
}

}  // namespace
}  // namespace drapa
