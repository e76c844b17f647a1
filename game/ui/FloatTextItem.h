// FloatTextItem: one notice of the floating message strip: it grows in, brightens and rises when
// enabled (on real time, so it moves while the game is frozen), and sizes itself to its text.
// Its object has a CanvasGroup and a Text as its first child. Depends on Behaviour, CanvasGroup,
// RectTransform, Text, tweens.
#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class FloatTextItem : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "FloatTextItem";
    static constexpr float RISE = 300.0f;

    static void Reflect(engine::TypeBuilder<FloatTextItem>&) {}

    // The first child's text; the item's size follows it (preferred width + 100, 65). `img` is
    // accepted and not shown.
    void SetText(const std::string& txt, const std::string& img = {});
    std::string GetText() const;

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace drapa
