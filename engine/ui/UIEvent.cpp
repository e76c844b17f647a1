// UIEvent: persistent calls by message name.
#include "engine/ui/UIEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::ui {

// Delivers an authored call by message name to the components of its target object. It first
// checks that the target still exists and that a live component handles the name, logging a
// warning and sending nothing otherwise.
void PersistentCall::Reflect(TypeBuilder<PersistentCall>& b) {
    b.Field("target", &PersistentCall::target).Field("method", &PersistentCall::method);
}

void PersistentCall::Send(const std::any& arg, std::string_view eventName) const {
    GameObject* go = target.Get();
    if (!go) {
        Log::Warning(std::string(eventName) + ": the target of '" + method + "' is gone");
        return;
    }
    bool handled = false;
    // Only looks for a handler; the single SendMessage below does the delivery.
    for (const auto& c : go->components())
        if (!c->isDestroyed() && c->type().FindMessage(method)) handled = true;
    if (!handled) {
        Log::Warning(std::string(eventName) + ": no handler '" + method + "' on '" + go->transform()->Path() +
                     "'");
        return;
    }
    go->SendMessage(method, arg);
}

}  // namespace engine::ui
