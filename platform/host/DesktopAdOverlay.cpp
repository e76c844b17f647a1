// DesktopAdOverlay: built from plain UI pieces; synced with the host after the frame's updates.
#include "platform/host/DesktopAdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/host/DesktopHost.h"

namespace drapa::host {

namespace {
using engine::ui::RectTransform;

// Draws the host's ads as UI objects and sends the player's skip back to the host. Create builds
// the canvas and a hidden full-screen panel once; from then on LateUpdate copies the host's state
// into them, so the host alone decides what is on screen. Banner and native rectangles are made on
// first use, kept by position name and hidden when the host drops them. References to UI objects
// are checked before LateUpdate uses them, since the objects can be destroyed separately.
RectTransform* Child(const std::string& name, RectTransform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec2 position = {0, 0}, glm::vec2 size = {0, 0}) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// The text fills its parent through stretched anchors, so callers place a label by placing the
// parent.
engine::ui::Text* Label(RectTransform* parent, const std::string& text, int size, engine::Color color) {
    RectTransform* rt = Child("Label", parent, {0, 0}, {1, 1});
    auto* t = rt->gameObject()->AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    t->color = color;
    // Lets a tap on the words reach the graphic beneath, which the skip button relies on.
    t->raycastTarget = false;
    return t;
}

const char* KindTitle(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded: return "激励视频";
        case AdKind::Interstitial: return "插屏广告";
        case AdKind::Banner: return "横幅广告";
        case AdKind::Native: return "原生广告";
    }
    return "";
}
}  // namespace

// Only a pointer to the host is kept, so the host must outlive the overlay's use of it. A second
// call makes another overlay and moves Current() to it.
DesktopAdOverlay* DesktopAdOverlay::Create(DesktopHost& host) {
    RectTransform* root = RectTransform::Create("DesktopAdOverlay");
    engine::DontDestroyOnLoad(root->gameObject());
    auto* overlay = root->gameObject()->AddComponent<DesktopAdOverlay>();
    overlay->host_ = &host;
    overlay->Build();
    current_ = overlay;
    return overlay;
}

void DesktopAdOverlay::Build() {
    auto* canvas = gameObject()->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->matchWidthOrHeight = 0.5f;
    canvas->expand = true;  // as the game's screens: the banner keeps its place beside their native ads
    canvas_ = canvas;
    RectTransform* root = gameObject()->GetComponent<RectTransform>();

    RectTransform* panel = Child("AdPanel", root, {0, 0}, {1, 1});
    auto* shade = panel->gameObject()->AddComponent<engine::ui::Image>();
    shade->color = {0.06f, 0.07f, 0.10f, 0.96f};  // blocks every tap behind it
    panel_ = panel;
    Label(Child("Title", panel, {0, 0.62f}, {1, 0.72f}), "广告", 120, {1, 1, 1, 1});
    kind_ = Label(Child("Kind", panel, {0, 0.55f}, {1, 0.61f}), "", 52, {0.75f, 0.8f, 0.9f, 1});
    countdown_ = Label(Child("Countdown", panel, {0, 0.45f}, {1, 0.52f}), "", 64, {1, 0.85f, 0.3f, 1});

    // Both anchors are the same point, so the size is absolute: 440 by 130 canvas units, and not
    // an addition to a stretched area.
    RectTransform* skip = Child("Skip", panel, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {440, 130});
    auto* face = skip->gameObject()->AddComponent<engine::ui::Image>();
    face->color = {0.95f, 0.95f, 0.97f, 1};
    auto* button = skip->gameObject()->AddComponent<engine::ui::Button>();
    // The click only informs the host; the panel disappears once LateUpdate finds no ad showing.
    button->onClick.AddListener([this] {
        if (host_) host_->Skip();
    });
    skipLabel_ = Label(skip, "跳过", 54, {0.1f, 0.1f, 0.12f, 1});
    skip_ = skip;
    // Starts hidden; LateUpdate activates it when the host shows an ad.
    panel->gameObject()->SetActive(false);
}

// Returns the position's existing rectangle, or builds one if there is none or the old object has
// been destroyed.
RectTransform* DesktopAdOverlay::SlotView(const std::string& position) {
    auto it = slots_.find(position);
    if (it != slots_.end() && it->second) return it->second.Get();
    RectTransform* root = gameObject()->GetComponent<RectTransform>();
    RectTransform* view = Child("Slot " + position, root, {0, 0}, {0, 0});
    // With anchors and pivot at the lower left, the anchored position is the rectangle's
    // lower-left corner, matching the origin of the host's slots.
    view->pivot = {0, 0};
    auto* back = view->gameObject()->AddComponent<engine::ui::Image>();
    back->color = {0.93f, 0.9f, 0.8f, 0.95f};
    Label(view, (position == "banner" ? std::string("横幅广告") : std::string("广告 · ") + position), 40,
          {0.35f, 0.3f, 0.2f, 1});
    slots_[position] = view;
    // Below the full-screen panel.
    view->transform()->SetSiblingIndex(0);
    return view;
}

// Runs after the frame's updates and is safe to repeat, as it derives what is shown from the
// host's current state.
void DesktopAdOverlay::LateUpdate() {
    if (!host_) return;
    const auto& showing = host_->showing();
    RectTransform* panel = panel_.Get();
    // Toggles the panel only when its state differs from the host's.
    if (panel && panel->gameObject()->activeSelf() != bool(showing)) panel->gameObject()->SetActive(bool(showing));
    if (showing) {
        if (auto* k = kind_.Get()) k->text = KindTitle(showing->kind);
        // Rounds up, so 1.2 seconds left reads as 2 and 0 appears only when no time remains.
        if (auto* c = countdown_.Get())
            c->text = "还剩 " + std::to_string(int(std::ceil(showing->remaining()))) + " 秒";
        if (auto* s = skipLabel_.Get())
            s->text = showing->kind == AdKind::Rewarded ? "跳过（无奖励）" : "关闭";
    }
    // Slots are in screen pixels but the layout is in canvas units, hence the division: 540 pixels
    // at scale 0.5 become 1080 units. The lower bound prevents division by zero.
    const float scale = canvas_ ? std::max(canvas_->scaleFactor(), 1e-3f) : 1.0f;
    // Views of dropped positions are hidden, not destroyed, so they can be reused if the position
    // returns.
    for (auto& [position, view] : slots_)
        if (view) view->gameObject()->SetActive(host_->slots().count(position) > 0);
    for (const auto& [position, slot] : host_->slots()) {
        RectTransform* view = SlotView(position);
        // The banner ignores the host's rectangle: it spans the full width, where a zero width
        // delta adds nothing, and rises kBannerHeight from the bottom edge.
        if (position == "banner") {
            view->anchorMin = {0, 0};
            view->anchorMax = {1, 0};
            view->anchoredPosition = {0, 0};
            view->sizeDelta = {0, kBannerHeight};
        } else {
            view->anchorMin = view->anchorMax = {0, 0};
            view->anchoredPosition = {slot.x / scale, slot.y / scale};
            view->sizeDelta = {slot.width / scale, slot.height / scale};
        }
        view->gameObject()->SetActive(true);
    }
}

// Keeps the last text after an ad ends, because LateUpdate writes it only while one is showing;
// check panelShown() as well.
std::string DesktopAdOverlay::countdownText() const {
    auto* c = countdown_.Get();
    return c ? c->text : std::string();
}

bool DesktopAdOverlay::panelShown() const {
    RectTransform* p = panel_.Get();
    return p && p->gameObject()->activeSelf();
}

// Counts active rectangles as of the last LateUpdate, so a slot the host has just added is not
// included yet.
size_t DesktopAdOverlay::slotsShown() const {
    size_t n = 0;
    for (const auto& [position, view] : slots_)
        n += view && view->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace drapa::host
