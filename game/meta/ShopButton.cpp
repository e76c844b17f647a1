// ShopButton: readiness, the arrow and the way in.
#include "game/meta/ShopButton.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopVisual.h"
#include "game/ui/UIParent.h"
#include "platform/PreLoader.h"

namespace drapa {

// Controls two separate things: whether the button's body is shown, and whether the arrow bounces.
// Start hides the body if the shop is switched off, or else starts WaitForShop, which shows it
// once Shop is initialized and listens for unlocks. The arrow is re-evaluated by SetArrow when the
// shop becomes ready, when the object is enabled and when the wallet reports a diamond change.
void ShopButton::Reflect(engine::TypeBuilder<ShopButton>& b) {
    b.Field("arrow", &ShopButton::arrow).Field("body", &ShopButton::body).Message("OnClick", &ShopButton::OnClick);
}

// Three owned skins in category 0 give 3 * 5000 = 15000. The 0 before initialization does not
// bring the arrow out, since SetArrow checks IsInit itself.
int ShopButton::ArrowThreshold() {
    return Shop::IsInit ? int(Shop::GetUnlockedItems(0).size()) * kArrowDiamondsPerOwnedSkin : 0;
}

void ShopButton::SetBodyShown(bool shown) {
    if (engine::GameObject* b = body.Get())
        b->SetActive(shown);
    else
        gameObject()->SetActive(shown);
}

void ShopButton::Start() {
    started_ = true;
    if (!PreLoader::ShopConfig.ShopActivated) {
        SetBodyShown(false);
        return;
    }
    StartCoroutine(WaitForShop());
}

engine::Routine ShopButton::WaitForShop() {
    while (!Shop::IsInit) co_await engine::WaitForNextFrame{};
    // The setting is read again because frames may have passed since Start looked at it.
    SetBodyShown(PreLoader::ShopConfig.ShopActivated);
    if (!unlockListening_) {
        unlockListening_ = true;
        unlockListener_ = Shop::itemUnlocked.Add([this](const ItemPtr&, bool) {
            if (Shop::GetUnlockedItems(0).size() > 1) SetBodyShown(true);
        });
    }
    SetArrow();
}

void ShopButton::OnEnable() {
    if (CoinsManager* wallet = engine::FindObjectOfType<CoinsManager>()) {
        // The wallet is remembered so that OnDisable removes the listener from the same object it
        // was added to.
        wallet_ = wallet;
        diamondsListener_ = wallet->OnDiamondsChange.Add([this] { SetArrow(); });
    }
    SetArrow();
}

void ShopButton::OnDisable() {
    arrowTween_.Kill();
    if (auto* wallet = static_cast<CoinsManager*>(wallet_.Get())) wallet->OnDiamondsChange.Remove(diamondsListener_);
    wallet_.Reset();
    diamondsListener_ = 0;
}

// This listener is kept through OnDisable on purpose of its job: with no body set,
// SetBodyShown(false) disables this very object, and an unlock must still be able to bring it
// back. It captures this, so it has to go here.
void ShopButton::OnDestroy() {
    if (unlockListening_) Shop::itemUnlocked.Remove(unlockListener_);
}

void ShopButton::SetArrow() {
    engine::GameObject* a = arrow.Get();
    if (!a) return;
    auto* rect = a->GetComponent<engine::ui::RectTransform>();
    // Back to the rest position first, since the bounce runs from 0 and a cut-off one may have
    // stopped midway.
    if (rect) rect->anchoredPosition = {0.0f, 0.0f};
    a->transform()->SetLocalPosition(glm::vec3(0.0f));
    CoinsManager* wallet = engine::FindObjectOfType<CoinsManager>();
    const int diamonds = wallet ? wallet->Diamonds() : 0;
    if (!Shop::IsInit || diamonds < ArrowThreshold()) {
        a->SetActive(false);
        return;
    }
    a->SetActive(true);
    // SetArrow runs on each diamond change; without this, several endless tweens would drive the
    // same y.
    arrowTween_.Kill();
    if (!rect) return;
    engine::Ref<engine::ui::RectTransform> r(rect);
    // Rises 25 units in half a second and returns in the next, without end. The callback holds a
    // Ref because the tween may outlast the rect.
    arrowTween_ = engine::TweenFromTo<float>(engine::TweenSystem::CurrentRunner(), 0.0f, kArrowLift, [r](float y) {
                      if (engine::ui::RectTransform* t = r.Get()) t->anchoredPosition.y = y;
                  }, kArrowSeconds)
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void ShopButton::OnClick() {
    ShopVisual* shop = engine::FindObjectOfType<ShopVisual>();
    if (!shop) return;
    shop->Show();
    // A shop that could not show (its model not ready) must not leave the player with no screen.
    if (!shop->IsShown()) return;
    if (UIParent* ui = engine::FindObjectOfType<UIParent>()) ui->Hide();
}

}  // namespace drapa
