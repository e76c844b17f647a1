// BotScreen: reading the pressable buttons off the last drawn frame.
#include "app/BotScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace drapa::app {

namespace {
// Compared with a Text's whole string, so a label that merely contains the mark among other words
// does not count as video.
constexpr const char* kVideoMark = "▶";

// The selectable that a press on this object reaches, looking up a few levels as the event
// system does for a label inside a button.
engine::ui::Selectable* PressTarget(engine::GameObject* go) {
    // Checks the object itself and at most three ancestors; a Selectable four levels up is not
    // found.
    for (int depth = 0; go && depth < 4; ++depth) {
        if (auto* s = go->GetComponent<engine::ui::Selectable>()) return s;
        engine::Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

// True when root is go itself or one of its 15 nearest ancestors; a null go gives false.
bool IsInside(engine::GameObject* go, engine::GameObject* root) {
    for (int depth = 0; go && depth < 16; ++depth) {
        if (go == root) return true;
        engine::Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return false;
}

void ReadLabel(engine::GameObject* go, ScreenButton& out) {
    for (engine::ui::Text* t : go->GetComponentsInChildren<engine::ui::Text>()) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        // Text in a group faded almost to nothing is skipped, so the label holds only what can be
        // seen.
        if (engine::ui::ResolveGroups(t->gameObject()).alpha < 0.05f) continue;
        // The mark sets the flag and stays out of the label: texts "▶", "Get" and "x2" give video
        // = true and "Get x2".
        if (t->text == kVideoMark) {
            out.video = true;
            continue;
        }
        if (!out.label.empty()) out.label += ' ';
        out.label += t->text;
    }
}
}  // namespace

std::vector<ScreenButton> ReadScreenButtons() {
    std::vector<ScreenButton> out;
    engine::ui::UISystem* ui = engine::ui::UISystem::GetMain();
    if (!ui) return out;
    for (const engine::ui::RaycastTarget& target : ui->targets()) {
        engine::ui::Graphic* g = target.graphic.Get();
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        engine::ui::Selectable* s = PressTarget(g->gameObject());
        // Only a graphic on the Selectable's own object counts. Without this, a button with
        // raycastable child graphics would be listed once for each of them.
        if (!s || s->gameObject() != g->gameObject() || !s->IsInteractable()) continue;
        const engine::ui::GroupState groups = engine::ui::ResolveGroups(g->gameObject());
        // A button still fading in at alpha 0.4 is left out; at 0.5 it is listed.
        if (!groups.interactable || !groups.blocksRaycasts || groups.alpha < 0.5f) continue;
        // Clipping comes first so that the centre tested below lies on the visible part, even when
        // a button is partly cut off.
        const engine::ui::Rect rect = engine::ui::Rect::Intersect(target.screenRect, target.clip);
        if (rect.IsEmpty()) continue;
        // Covered by a dim or a popup drawn above it: a finger would press that instead.
        engine::GameObject* hit = ui->eventSystem().Raycast(rect.center());
        // The ray may land on a child of the button, such as its label, and that still counts as
        // reaching it.
        if (!hit || !IsInside(hit, s->gameObject())) continue;
        ScreenButton b;
        b.rect = rect;
        ReadLabel(s->gameObject(), b);
        out.push_back(std::move(b));
    }
    return out;
}

bool IsPressable(engine::GameObject* object) {
    engine::ui::UISystem* ui = engine::ui::UISystem::GetMain();
    if (!ui || !object || !object->activeInHierarchy()) return false;
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    // Tests the centre of the full rectangle, with no clipping and no check for a Selectable or
    // its interactable state.
    engine::GameObject* hit = ui->eventSystem().Raycast(rect->GetScreenRect().center());
    return hit && IsInside(hit, object);
}

bool IsOverUI(glm::vec2 pixels) {
    engine::ui::UISystem* ui = engine::ui::UISystem::GetMain();
    // Without a UI system the answer is false, so the point counts as road.
    return ui && ui->eventSystem().IsPointerOverUI(pixels);
}

}  // namespace drapa::app
