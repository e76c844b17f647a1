// FloatTextItem: entrance animation and text sizing.
#include "game/ui/FloatTextItem.h"

#include "engine/core/GameObject.h"
#include "engine/motion/TransformTweens.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace drapa {

namespace {
// Restarts a notice's entrance on every enable and fits its width to its text. OnEnable first ends
// old tweens, then sets the starting values, then starts scale, alpha and rise side by side on
// real time. OnDestroy ends the same tweens, and the text methods share this lookup, which gives
// null when there is no first child or it has no Text.
engine::ui::Text* FirstChildText(const engine::Transform* t) {
    engine::Transform* first = t->GetChild(0);
    return first ? first->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
}
}  // namespace

void FloatTextItem::OnEnable() {
    engine::TweenRunner& runner = engine::TweenSystem::CurrentRunner();
    // A pooled item may come back while its last entrance still runs.
    runner.KillTweensOf(this);
    // The scale tween is started on the transform and not tagged with this item, so it needs its
    // own kill; the call above reaches the alpha and rise tweens, whose target is this.
    engine::DOKill(*transform());
    engine::Ref<FloatTextItem> self(this);
    // Passed with the target below so the runner can tell whether the item still exists; the
    // getters and setters check their own references as well.
    auto alive = [self] { return bool(self); };

    // Start values are set on every enable, since a reused item still has the scale, position and
    // alpha its last entrance left.
    transform()->SetLocalScale(glm::vec3(0.5f));
    transform()->SetLocalPosition(glm::vec3(0.0f));
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect) rect->anchoredPosition = glm::vec2(0.0f);
    engine::DOScale(*transform(), 1.0f, 0.75f).SetUpdate(engine::UpdateType::RealTime);

    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) {
        group->alpha = 0.75f;
        engine::Ref<engine::ui::CanvasGroup> g(group);
        engine::TweenTo<float>(
            runner, [g] { return g ? g->alpha : 1.0f; },
            [g](float a) {
                if (g) g->alpha = a;
            },
            1.0f, 0.5f)
            .SetUpdate(engine::UpdateType::RealTime)
            .SetTarget(this, alive);
    }
    if (rect) {
        engine::Ref<engine::ui::RectTransform> r(rect);
        // Rises from 0 to 300 in 0.8 seconds; OutBack carries it a little past 300 before it
        // settles.
        engine::TweenTo<float>(
            runner, [r] { return r ? r->anchoredPosition.y : 0.0f; },
            [r](float y) {
                if (r) r->anchoredPosition.y = y;
            },
            RISE, 0.8f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(engine::UpdateType::RealTime)
            .SetTarget(this, alive);
    }
}

void FloatTextItem::OnDestroy() {
    if (!engine::TweenSystem::Current()) return;  // torn down after the tweens
    // Both kills are needed here too, for the tweens tagged with this item and for the one on its
    // transform.
    engine::TweenSystem::CurrentRunner().KillTweensOf(this);
    engine::DOKill(*transform());
}

void FloatTextItem::SetText(const std::string& txt, const std::string& img) {
    engine::ui::Text* text = FirstChildText(transform());
    if (!text) return;
    // The text has to be set before measuring, because the width comes from it: a preferred width
    // of 240 makes the item 340 by 65. Without a text child the size stays as it was.
    text->SetText(txt);
    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        rect->sizeDelta = glm::vec2(text->preferredWidth() + 100.0f, 65.0f);
}

std::string FloatTextItem::GetText() const {
    engine::ui::Text* text = FirstChildText(transform());
    return text ? text->text : std::string();
}

}  // namespace drapa
