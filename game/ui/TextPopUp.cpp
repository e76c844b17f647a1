// TextPopUp: the rise, punch and fade.
#include "game/ui/TextPopUp.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/TransformTweens.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "engine/ui/RectTransform.h"

namespace drapa {

// Runs the short life of a pop-up. Show writes the text and starts the move, the fade and the
// scale punch, all of the same duration, and the end of the fade destroys the object. The text
// field is looked up in Awake, or by Show when that comes first. Colour passes through GetColor
// and SetColor, which hide whether a UI text or a world label is in use.
void TextPopUp::Awake() {
    FindTextField();
}

void TextPopUp::FindTextField() {
    uiText_ = GetComponent<engine::ui::Text>();
    // The UI text wins: a label is looked for only when there is none.
    if (!uiText_) label_ = GetComponent<engine::TextLabel>();
}

void TextPopUp::OnDestroy() {
    if (!engine::TweenSystem::Current()) return;  // torn down after the tweens
    engine::TweenSystem::CurrentRunner().KillTweensOf(this);
    // The world move and the punch are started on the transform, not with this component as
    // target, so they need a kill of their own.
    engine::DOKill(*transform());
}

std::string TextPopUp::GetText() const {
    if (engine::ui::Text* t = uiText_.Get()) return t->text;
    if (engine::TextLabel* l = label_.Get()) return l->text;
    return {};
}

engine::Color TextPopUp::GetColor() const {
    if (engine::ui::Text* t = uiText_.Get()) return t->color;
    if (engine::TextLabel* l = label_.Get()) return l->color;
    return {};
}

void TextPopUp::SetColor(const engine::Color& color) {
    if (engine::ui::Text* t = uiText_.Get()) t->color = color;
    if (engine::TextLabel* l = label_.Get()) l->color = color;
}

void TextPopUp::Show(const std::string& text, const engine::Color& color) {
    if (!HasTextField()) FindTextField();
    // Set before the other Show builds the fade, which starts from the colour GetColor returns.
    SetColor(color);
    Show(text);
}

void TextPopUp::Show(const std::string& text) {
    if (!HasTextField()) FindTextField();
    if (engine::ui::Text* t = uiText_.Get()) t->SetText(text);
    if (engine::TextLabel* l = label_.Get()) l->text = text;
    if (!HasTextField()) engine::Log::Warning("TextPopUp '" + gameObject()->name() + "' has no text to show");

    engine::TweenRunner& runner = engine::TweenSystem::CurrentRunner();
    engine::Ref<TextPopUp> self(this);
    auto alive = [self] { return bool(self); };
    const float duration = settings.Duration;

    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        engine::Ref<engine::ui::RectTransform> r(rect);
        // Measured from the present position: y 20 with UpDistance 0.5 ends at 20.5. The distance
        // is in rectangle units here but in local transform units in the other branch, so a UI
        // template needs its own value.
        const float to = rect->anchoredPosition.y + settings.UpDistance;
        engine::TweenTo<float>(
            runner, [r] { return r ? r->anchoredPosition.y : 0.0f; },
            [r](float y) {
                if (r) r->anchoredPosition.y = y;
            },
            to, duration)
            .SetEase(settings.moveEase)
            .SetTarget(this, alive);
    } else {
        engine::DOLocalMoveY(*transform(), transform()->localPosition().y + settings.UpDistance, duration)
            .SetEase(settings.moveEase);
    }

    engine::TweenFade(
        runner, [self] { return self ? self->GetColor().ToVec4() : glm::vec4(0.0f); },
        [self](glm::vec4 c) {
            if (self) self->SetColor(engine::Color::FromVec4(c));
        },
        0.0f, duration)
        .SetEase(settings.fadeEase)
        .SetTarget(this, alive)
        .OnComplete([self] {
            if (self) engine::Destroy(self->gameObject());
        });

    // The punch is relative to the current scale: a scale of 2 with PunchScale 0.5 punches by 1.
    engine::DOPunchScale(*transform(), transform()->localScale() * settings.PunchScale, duration, 3, 1.0f);
}

}  // namespace drapa
