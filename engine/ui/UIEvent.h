// UIEvent: what a button, toggle, slider or scroll view announces. Two kinds of listener: calls
// authored in content files (an object and a message name, sent with SendMessage so any component
// of that object with a handler of that name answers) and listeners added from code. Persistent
// calls are fields, so Instantiate remaps their targets; code listeners are never copied.
// Depends on Event, Ref and Reflection.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

struct PersistentCall {
    Ref<GameObject> target;
    std::string method;

    static void Reflect(TypeBuilder<PersistentCall>& b);
    // Sends the message; a missing target or a target without such a handler is logged.
    void Send(const std::any& arg, std::string_view eventName) const;
};

template <class... Args>
class UIEvent {
    static_assert(sizeof...(Args) <= 1, "messages by name carry at most one argument");

public:
    std::vector<PersistentCall> calls;

    ListenerId AddListener(std::function<void(Args...)> fn) { return listeners_.Add(std::move(fn)); }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.Count(); }

    // `name` says which event of which component it is, for the log.
    void Invoke(Args... args, std::string_view name = "UIEvent") const {
        const std::vector<PersistentCall> snapshot = calls;  // a handler may edit the list
        for (const PersistentCall& c : snapshot) {
            if constexpr (sizeof...(Args) == 0) {
                c.Send(std::any{}, name);
            } else {
                c.Send(std::any(args...), name);
            }
        }
        listeners_.Fire(args...);
    }

private:
    Event<Args...> listeners_;
};

}  // namespace engine::ui

template <class... Args>
struct engine::FieldCodec<engine::ui::UIEvent<Args...>> {
    using Calls = std::vector<engine::ui::PersistentCall>;
    static nlohmann::json Save(const engine::ui::UIEvent<Args...>& e, SaveContext& ctx) {
        return FieldCodec<Calls>::Save(e.calls, ctx);
    }
    static void Load(engine::ui::UIEvent<Args...>& e, const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<Calls>::Load(e.calls, j, ctx);
    }
    static void Copy(const engine::ui::UIEvent<Args...>& s, engine::ui::UIEvent<Args...>& d,
                     CopyContext& ctx) {
        FieldCodec<Calls>::Copy(s.calls, d.calls, ctx);
    }
};
