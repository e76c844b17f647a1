// EventHandlers: the interfaces a component implements to hear pointer events, and the search the
// event system uses: from an object up through its parents to the first active, enabled and
// interactable component that implements the interface. Views that hand a gesture on to their
// enclosing views (a pager inside a list) use the same search from their parent. Depends on
// GameObject and PointerEvent.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Components that can refuse events while they stay visible (a greyed-out button).
struct IEventFilter {
    virtual ~IEventFilter() = default;
    virtual bool AcceptsEvents() const = 0;
};

// Takes events now: active and enabled, and not refusing them.
bool AcceptsEvents(const Component& c);

// The components of `go` that implement H and take events now.
template <class H>
std::vector<H*> HandlersOn(const GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (const auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && !c->isDestroyed() && AcceptsEvents(*c))
            out.push_back(h);
    return out;
}

// The nearest object from `go` upwards with a handler of kind H, or null.
template <class H>
GameObject* FindHandlerObject(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

// Calls `call` on every handler of kind H on `go`; returns whether there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    std::vector<H*> handlers = HandlersOn<H>(go);
    for (H* h : handlers)
        call(*h);
    return !handlers.empty();
}

// Same as Execute on the nearest object from `go` upwards that has such a handler; returns it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = FindHandlerObject<H>(go);
    if (target) Execute<H>(target, call);
    return target;
}

}  // namespace engine::ui
