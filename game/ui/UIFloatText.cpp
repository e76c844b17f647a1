// UIFloatText: item pool and the real-time hide.
#include "game/ui/UIFloatText.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"

namespace drapa {

// Shows short notices by passing items between an idle pool and a list of shown ones. ShowFloatTxt
// takes an item from the pool, or copies the template when none is left, fills it and starts a
// timer whose end calls Hide, which returns it. The pool thus grows only as far as the number of
// notices shown at once requires.
void UIFloatText::ShowFloatTxt(const std::string& txt, const std::string& img) {
    FloatTextItem* shown = nullptr;
    // Items destroyed behind the pool's back (a scene teardown) are skipped.
    while (!shown && !itemPool.empty()) {
        shown = itemPool.back().Get();
        itemPool.pop_back();
    }
    if (!shown) {
        FloatTextItem* templ = item.Get();
        if (!templ) {
            engine::Log::Warning("UIFloatText: no item template for \"" + txt + "\"");
            return;
        }
        shown = engine::Instantiate(templ, transform());
        if (!shown) return;
    }
    curShow.emplace_back(shown);
    shown->gameObject()->SetActive(true);
    shown->SetText(txt, img);
    // A reused item still has its old place among the siblings, so it is moved on every show.
    shown->transform()->SetAsFirstSibling();

    engine::Ref<UIFloatText> self(this);
    engine::Ref<FloatTextItem> ref(shown);
    engine::DelayedCall(
        engine::TweenSystem::CurrentRunner(), SHOW_SECONDS,
        [self, ref] {
            if (UIFloatText* strip = self.Get()) strip->Hide(ref);
        },
        true)
        .SetTarget(this, [self] { return bool(self); });
}

void UIFloatText::Hide(engine::Ref<FloatTextItem> shown) {
    auto it = std::find(curShow.begin(), curShow.end(), shown);
    if (it != curShow.end()) curShow.erase(it);
    FloatTextItem* itemNow = shown.Get();
    // An item destroyed while on show is dropped here and not pooled.
    if (!itemNow) return;
    itemNow->gameObject()->SetActive(false);
    itemPool.push_back(shown);
}

std::vector<FloatTextItem*> UIFloatText::Shown() const {
    std::vector<FloatTextItem*> out;
    // Destroyed items are left out, so the result can be shorter than ShownCount.
    for (const auto& r : curShow)
        if (FloatTextItem* i = r.Get()) out.push_back(i);
    return out;
}

}  // namespace drapa
