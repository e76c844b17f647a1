// ShopVisual: building, showing and hiding the screen, and its two sales.
#include "game/meta/ShopVisual.h"

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/Shop.h"
#include "game/ui/UIParent.h"
#include "platform/Brask.h"
#include "platform/OrboChannel.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

namespace {
// Builds the shop screen from the shop model once that is ready, then drives it through listeners
// on Shop, the wallet and the scroll view. Start, OnShow and OnHide go through TryBuild, which
// makes the category views, subscribes and leaves the screen hidden. Showing picks a category,
// announces it through Shop and refreshes the preview, balance and two sale buttons. Hiding takes
// effect in two steps, the second at the end of the frame. The wallet is looked up afresh for each
// sale or label, so callers handle a null one.
CoinsManager* Wallet() {
    return engine::FindObjectOfType<CoinsManager>();
}
}  // namespace

// isInit, categories, shopCategoryButtons and currentCategoryIndex are not registered, because
// TryBuild and OnShow set them at run time. The strings are the names these members and handlers
// are bound by, so they must stay in step with whatever uses them.
void ShopVisual::Reflect(engine::TypeBuilder<ShopVisual>& b) {
    b.Field("scrollRect", &ShopVisual::scrollRect)
        .Field("shopPreview", &ShopVisual::shopPreview)
        .Field("randomUnlockBtn", &ShopVisual::randomUnlockBtn)
        .Field("curCostText", &ShopVisual::curCostText)
        .Field("diamondsText", &ShopVisual::diamondsText)
        .Field("videoForDiamondsBtn", &ShopVisual::videoForDiamondsBtn)
        .Field("videoRewardText", &ShopVisual::videoRewardText)
        .Field("categoryTemplate", &ShopVisual::categoryTemplate)
        .Field("categoryContainer", &ShopVisual::categoryContainer)
        .Field("shopCamera", &ShopVisual::shopCamera)
        .Message("Show", &ShopVisual::Show)
        .Message("Hide", &ShopVisual::Hide)
        .Message("OnRandomUnlockClick", &ShopVisual::OnRandomUnlockClick)
        .Message("OnVideoForDiamondsClick", &ShopVisual::OnVideoForDiamondsClick);
}

// Null when there are no views or the index is out of range. The negative test comes first because
// the cast to size_t would turn -1 into a huge number.
CategoryVisual* ShopVisual::CurrentCategory() const {
    if (currentCategoryIndex < 0 || size_t(currentCategoryIndex) >= categories.size()) return nullptr;
    return categories[size_t(currentCategoryIndex)].Get();
}

// With 4 skins owned the next costs 4 * 3000 = 12000; with none owned it is free.
int ShopVisual::curUnlockPrice() {
    return Shop::IsInit ? int(Shop::GetUnlockedItems(0).size()) * kPricePerOwnedSkin : 0;
}

// If the shop model is not ready yet this does nothing, and a later Show or Hide tries again.
void ShopVisual::Start() {
    TryBuild();
}

void ShopVisual::OnDestroy() {
    // Without a finished TryBuild no listener was added, so there is nothing to remove.
    if (!isInit) return;
    Shop::categoryChanged.Remove(categoryListener_);
    Shop::askToShow.Remove(showListener_);
    Shop::askToHide.Remove(hideListener_);
    Shop::askForInteractivityUpdate.Remove(interactivityListener_);
    // The cast holds because TryBuild stores nothing but a CoinsManager here. Keeping that
    // reference removes the listener from the same wallet it was added to.
    if (auto* wallet = static_cast<CoinsManager*>(wallet_.Get())) wallet->OnDiamondsChange.Remove(diamondsListener_);
    if (ScrollRectSwipe* s = scrollRect.Get()) s->OnPageChanged.Remove(pageListener_);
}

// Returns true once the screen is built, at once on later calls, and false while Shop is not
// initialised. Callers must stop on false, since views, group and listeners do not exist yet.
bool ShopVisual::TryBuild() {
    if (isInit) return true;
    if (!Shop::IsInit) return false;
    isInit = true;
    categoryListener_ = Shop::categoryChanged.Add([this](const Category* c, int i) { OnCategoryChanged(c, i); });
    showListener_ = Shop::askToShow.Add([this](const Category* c) { OnShow(c); });
    hideListener_ = Shop::askToHide.Add([this] { OnHide(); });
    interactivityListener_ = Shop::askForInteractivityUpdate.Add([this](bool e) { ChangeShopInteractivity(e); });
    if (CoinsManager* wallet = Wallet()) {
        wallet_ = wallet;
        diamondsListener_ = wallet->OnDiamondsChange.Add([this] { SetDiamondsText(); });
    }
    if (ScrollRectSwipe* s = scrollRect.Get())
        pageListener_ = s->OnPageChanged.Add([this](int index) { OnScrollPageChanged(index); });
    engine::GameObject* container = categoryContainer.Get() ? categoryContainer.Get() : gameObject();
    if (const std::vector<Category>* all = Shop::GetCategories(); all && categoryTemplate.Get())
        for (const Category& c : *all) {
            // The copy is activated before Init, so the template itself may stay inactive in the
            // scene.
            engine::GameObject* copy = engine::Instantiate(categoryTemplate.Get()->gameObject(), container->transform());
            copy->SetActive(true);
            auto* view = copy->GetComponent<CategoryVisual>();
            // The view is given the address of Shop's own category, and OnShow finds views by
            // comparing addresses. The category list must therefore not be moved or rebuilt while
            // this screen lives.
            view->Init(&c);
            categories.emplace_back(view);
        }
    group_ = GetComponent<engine::ui::CanvasGroup>();
    for (ShopCategoryButtons* bar : engine::World::Current().FindObjectsOfType<ShopCategoryButtons>()) shopCategoryButtons.emplace_back(bar);
    if (shopCategoryButtons.size() >= 2)
        for (engine::Ref<ShopCategoryButtons>& bar : shopCategoryButtons)
            if (ShopCategoryButtons* b = bar.Get()) b->Init(categories);
    // Must follow the group_ lookup above, or the group would keep its authored alpha and go on
    // catching touches.
    UpdateVisibility(false);
    return true;
}

void ShopVisual::Show() {
    OnShow(nullptr);
}

void ShopVisual::OnShow(const Category* category) {
    if (!TryBuild()) return;
    // A hide from earlier in this frame may still be waiting; left running, it would blank the
    // screen just shown.
    StopCoroutine(finishHide_);
    UpdateVisibility(true);
    // A null category, as from Show(), or one without a view keeps the last index, so the shop
    // reopens where it was.
    if (category)
        for (size_t i = 0; i < categories.size(); ++i)
            if (CategoryVisual* v = categories[i].Get(); v && v->category == category) currentCategoryIndex = int(i);
    CategoryVisual* current = CurrentCategory();
    if (!current) return;
    ScrollRectSwipe* scroll = scrollRect.Get();
    if (scroll) scroll->content = current->gameObject()->GetComponent<engine::ui::RectTransform>();
    // This also reaches OnCategoryChanged here, which sets the scroll view's edge behaviour before
    // the page is changed below.
    Shop::NotifyCategoryChanged(current->category, current->CurrentPageIndex);
    if (scroll) scroll->ChangePage(current->CurrentPageIndex, true);
    if (ShopPreview* preview = shopPreview.Get()) preview->Show(current->GetUsedItem());
    SetDiamondsText();
    SetRandomUnlockBtn();
    SetVideoBtn();
}

void ShopVisual::Hide() {
    OnHide();
    StopCoroutine(videoRecheck_);
}

void ShopVisual::OnHide() {
    if (!TryBuild()) return;
    if (ShopPreview* preview = shopPreview.Get()) preview->Hide();
    CategoryVisual* current = CurrentCategory();
    // A null category tells listeners that none is on show; OnCategoryChanged here ignores it.
    Shop::NotifyCategoryChanged(nullptr, current ? current->CurrentPageIndex : 0);
    shown_ = false;
    // blocksRaycasts is left on and the preview stage active on purpose; FinishHide switches them
    // off through UpdateVisibility.
    if (engine::ui::CanvasGroup* g = group_.Get()) {
        g->alpha = 0.0f;
        g->interactable = false;
    }
    StopCoroutine(finishHide_);
    finishHide_ = StartCoroutine(FinishHide());
}

engine::Routine ShopVisual::FinishHide() {
    // The press that closed the screen is handed to the road later in this same frame; until the
    // frame ends the screen keeps catching it, so it cannot start the level behind the start screen.
    co_await engine::WaitForEndOfFrame{};
    UpdateVisibility(false);
    // The seam to the main game UI: it comes back as the shop goes.
    if (UIParent* ui = engine::FindObjectOfType<UIParent>()) ui->Show();
}

void ShopVisual::UpdateVisibility(bool v) {
    shown_ = v;
    if (engine::ui::CanvasGroup* g = group_.Get()) {
        g->alpha = v ? 1.0f : 0.0f;
        g->interactable = v;
        g->blocksRaycasts = v;
    }
    if (engine::GameObject* stage = shopCamera.Get()) stage->SetActive(v);
    if (v)
        Brask::HideCrossPromo();
    else
        Brask::ShowCrossPromo();
}

void ShopVisual::OnCategoryChanged(const Category* category, int) {
    ScrollRectSwipe* scroll = scrollRect.Get();
    if (!category || !scroll) return;
    // With one page there is nowhere to swipe to, so the content is held in place; from two pages
    // on it may stretch past the ends.
    scroll->movementType = category->pages.size() < 2 ? engine::ui::MovementType::Clamped : engine::ui::MovementType::Elastic;
}

void ShopVisual::OnScrollPageChanged(int index) {
    if (CategoryVisual* current = CurrentCategory()) current->ChangePage(index);
}

// The scroll view has its own flag, which UpdateVisibility does not touch, so a call with false
// needs a later call with true.
void ShopVisual::ChangeShopInteractivity(bool enable) {
    if (engine::ui::CanvasGroup* g = group_.Get()) g->interactable = enable;
    if (ScrollRectSwipe* s = scrollRect.Get()) s->m_Interactable = enable;
}

void ShopVisual::SetDiamondsText() {
    if (engine::ui::Text* t = diamondsText.Get()) {
        CoinsManager* wallet = Wallet();
        t->SetText(std::to_string(wallet ? wallet->Diamonds() : 0));
    }
    // The price colour depends on the balance, so it is refreshed whenever the balance text is.
    SetRandomUnlockBtn();
}

void ShopVisual::SetRandomUnlockBtn() {
    engine::GameObject* button = randomUnlockBtn.Get();
    if (!button) return;
    if (!Shop::IsInit || !Shop::GetPreSelectedItem(0)) {
        button->SetActive(false);
        return;
    }
    button->SetActive(true);
    const int price = curUnlockPrice();
    if (engine::ui::Text* t = curCostText.Get()) {
        CoinsManager* wallet = Wallet();
        t->SetText(std::to_string(price));
        // A balance equal to the price counts as enough: 6000 diamonds with two skins owned shows
        // white, 5999 red. The button stays active either way, and a tap without enough diamonds
        // gets the float text.
        t->color = wallet && wallet->Diamonds() >= price ? engine::Color::White() : engine::Color{1.0f, 0.27f, 0.27f, 1.0f};
    }
}

void ShopVisual::OnRandomUnlockClick() {
    CoinsManager* wallet = Wallet();
    if (!wallet || !Shop::IsInit) return;
    // No skin left to sell: the button is hidden, but a tap may be on its way.
    if (!Shop::GetPreSelectedItem(0)) {
        SetRandomUnlockBtn();
        return;
    }
    // The price is worked out before the unlock adds to the owned count it is based on.
    if (!wallet->CostDiamonds(curUnlockPrice())) {
        OrboManager::ShowFloatText(kNotEnoughDiamonds);
        return;
    }
    // Held before the unlock, so the skin selected is the one just sold even if the preselection
    // moves on.
    const ItemPtr item = Shop::GetPreSelectedItem(0);
    Shop::UnlockPreSelectedItem(0, true);
    Shop::SelectItem(item);
    SetRandomUnlockBtn();
}

void ShopVisual::SetVideoBtn() {
    const bool ready = OrboManager::IsADReady(OrboVideoStr::shop_mfzs, true);
    if (engine::GameObject* b = videoForDiamondsBtn.Get()) b->SetActive(ready);
    if (engine::ui::Text* t = videoRewardText.Get())
        t->SetText("领 ◆ " + std::to_string(OrboChannel::IsTest() ? kTestVideoDiamonds : kVideoDiamonds) +
                   " 钻石");
    // Drops an earlier wait before starting another, so repeated calls do not pile up rechecks.
    StopCoroutine(videoRecheck_);
    if (!ready) videoRecheck_ = StartCoroutine(RecheckVideo());
}

// SetVideoBtn starts this again while no video is ready, which makes a check every 5 seconds that
// ends once one is.
engine::Routine ShopVisual::RecheckVideo() {
    co_await engine::WaitForSecondsRealtime{kVideoRecheckSeconds};
    SetVideoBtn();
}

void ShopVisual::OnVideoForDiamondsClick() {
    // The callback may run after the screen is gone, so it holds a Ref and tests it instead of
    // capturing this.
    engine::Ref<ShopVisual> self(this);
    OrboManager::ShowRewardVideo(OrboVideoStr::shop_mfzs, [self](bool ok) {
        ShopVisual* shop = self.Get();
        if (!ok || !shop) return;
        if (CoinsManager* wallet = Wallet())
            wallet->AddDiamondInstant(OrboChannel::IsTest() ? kTestVideoDiamonds : kVideoDiamonds);
        shop->SetVideoBtn();
    });
}

}  // namespace drapa
