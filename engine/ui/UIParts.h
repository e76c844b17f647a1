// UIParts: the UI components of one object that the layout and draw passes read every frame,
// found in one pass over its components. RectTransform keeps them until the object's component
// list changes (GameObject::componentsVersion), so a frame reads them without scanning. Only
// live (not destroyed) components count; fields such as enabled() are read at use, never kept.
// Depends on GameObject.
#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;

struct UIParts {
    // The first of each kind, as GetComponent finds it.
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
    LayoutElement* element = nullptr;
    Canvas* canvas = nullptr;
    RectMask2D* mask = nullptr;
    // Every one, in component order.
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;

    void Read(const GameObject& go);
};

}  // namespace engine::ui
