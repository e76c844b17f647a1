// ShopPreview: 3D copies, the 2D fallback and the pop.
#include "game/meta/ShopPreview.h"

#include <glm/glm.hpp>

#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Time.h"
#include "game/meta/Shop.h"

namespace drapa {

// Shows the selected unlocked skin as a live 3D copy or, lacking a template, as a flat icon.
// Shop::selectionChanged and Show both end in OnSelectionChanged, which records the item and lets
// Display swap the copy. Display starts popTimer, Update advances it, and its callbacks scale
// whatever previewInstance points at. The two scales and previewInstance are shared between those
// steps, so Display sets them before the timer starts.
void ShopPreview::Reflect(engine::TypeBuilder<ShopPreview>& b) {
    b.Field("parent3DInstance", &ShopPreview::parent3DInstance)
        .Field("preview2D", &ShopPreview::preview2D)
        .Field("preview3D", &ShopPreview::preview3D)
        .Field("fadingDuration", &ShopPreview::fadingDuration);
}

void ShopPreview::Start() {
    EnsureInit();
    // Shown only by the screen; a Show before the first frame has set its item already.
    if (!item) gameObject()->SetActive(false);
}

// Start, Show and Display all call this because Show can come before Start; the flag and the null
// check make repeats harmless, so only one listener is added.
void ShopPreview::EnsureInit() {
    if (!listening_) {
        listening_ = true;
        selectionListener_ =
            Shop::selectionChanged.Add([this](const ItemPtr& i, bool selected) { OnSelectionChanged(i, selected); });
    }
    if (!popTimer) popTimer = std::make_unique<Timer>(kFirstPopSeconds, 0.0f, false);
}

void ShopPreview::OnDestroy() {
    if (listening_) Shop::selectionChanged.Remove(selectionListener_);
    if (popTimer) popTimer->Dispose();
}

void ShopPreview::Update() {
    // Unscaled time keeps the pop moving while the game's time scale is zero.
    if (popTimer) popTimer->Advance(engine::Time::unscaledDeltaTime());
}

void ShopPreview::Show(const ItemPtr& shown) {
    // Activation comes first: Display skips the pop when the component is not active.
    gameObject()->SetActive(true);
    EnsureInit();
    OnSelectionChanged(shown, true);
}

void ShopPreview::Hide() {
    gameObject()->SetActive(false);
}

void ShopPreview::OnSelectionChanged(const ItemPtr& selected, bool isSelected) {
    if (!isSelected) return;
    item = selected;
    if (item && item->IsMaxedOut()) Display();
}

void ShopPreview::Display() {
    EnsureInit();
    popStartScale = glm::vec3(0.0f);
    float popDuration = 0.0f;  // the timer's stored 0.2 s
    if (engine::GameObject* old = previewInstance.Get()) {
        engine::Destroy(old);
        previewInstance.Reset();
        popStartScale = glm::vec3(0.8f);
        popDuration = fadingDuration * 0.6f;
    }
    engine::GameObject* window = preview3D.Get();
    engine::ui::Image* flat = preview2D.Get();
    engine::GameObject* templ = item && !item->Preview3D().empty() ? engine::Resources::Load(item->Preview3D()) : nullptr;
    // A template that did not load or an unset window also falls back to the icon.
    const bool is3D = templ && window;
    if (window) window->SetActive(is3D);
    if (flat) flat->gameObject()->SetActive(!is3D && item);
    if (!item) return;
    if (!is3D) {
        if (flat) flat->sprite = item->Icon();
        return;
    }
    engine::GameObject* parent = parent3DInstance.Get();
    engine::GameObject* copy = engine::Instantiate(templ, parent ? parent->transform() : nullptr);
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    copy->transform()->SetLocalScale(popStartScale);
    copy->SetActive(true);
    previewInstance = copy;
    if (!isActiveAndEnabled()) return;
    popEndScale = glm::vec3(1.0f);
    // A selection during a running pop adds no second pair of callbacks: the timer keeps its
    // duration and progress and now scales the new copy. A replacement made then is drawn at p =
    // 0.5 with 0.8 + 0.2 x 0.25 = 0.85.
    if (popStartScale == popEndScale || popTimer->IsRunning()) return;
    popTimer->Ticked.Add([this] { OnPopTick(); });
    popTimer->Stopped.Add([this] { OnPopStopped(); });
    popTimer->Start(popDuration);
}

void ShopPreview::OnPopTick() {
    // Squaring p makes the growth start slowly and end fast.
    const float p = popTimer->PastNormalized();
    if (engine::GameObject* copy = previewInstance.Get())
        copy->transform()->SetLocalScale(glm::mix(popStartScale, popEndScale, p * p));
}

void ShopPreview::OnPopStopped() {
    if (engine::GameObject* copy = previewInstance.Get()) {
        glm::vec3 p = copy->transform()->localPosition();
        p.y = 0.0f;
        copy->transform()->SetLocalPosition(p);
        copy->transform()->SetLocalScale(popEndScale);
    }
    popTimer->Dispose();
    popStartScale = popEndScale = glm::vec3(0.0f);
}

}  // namespace drapa
