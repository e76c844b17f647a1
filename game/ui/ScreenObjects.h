// ScreenObjects: small helpers the screens share: show or hide an optional object, write an
// optional label. A missing object skips the step, as every screen expects. Depends on GameObject
// and Text.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace drapa {

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

inline bool IsShown(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go && go->activeSelf();
}

inline void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.Get()) t->SetText(std::move(text));
}

}  // namespace drapa
