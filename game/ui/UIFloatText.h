// UIFloatText: the floating message strip for short notices ("钻石不足!"). Each notice is a pooled
// item shown beneath the newer ones and put back 1.2 s of real time later, so notices also come and
// go while the game is frozen. Items are never destroyed. Depends on FloatTextItem, Instantiate,
// tweens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/ui/FloatTextItem.h"

namespace drapa {

class UIFloatText : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "UIFloatText";
    static constexpr float SHOW_SECONDS = 1.2f;

    engine::Ref<FloatTextItem> item;

    static void Reflect(engine::TypeBuilder<UIFloatText>& b) { b.Field("item", &UIFloatText::item); }

    void ShowFloatTxt(const std::string& txt, const std::string& img = {});

    size_t IdleCount() const { return itemPool.size(); }
    size_t ShownCount() const { return curShow.size(); }
    // The items on screen, oldest first.
    std::vector<FloatTextItem*> Shown() const;

private:
    void Hide(engine::Ref<FloatTextItem> shown);

    std::vector<engine::Ref<FloatTextItem>> itemPool;
    std::vector<engine::Ref<FloatTextItem>> curShow;
};

}  // namespace drapa
