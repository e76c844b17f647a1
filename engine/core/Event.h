// Event: a multicast listener list. Firing calls the list as it was when firing began, so
// listeners may add or remove listeners (themselves included) while it runs. A listener bound to an
// owner is skipped once the owner is gone, so a stale list never calls into a destroyed object.
// Depends on nothing.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = int;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    struct Listener {
        ListenerId id = 0;
        Fn fn;
        std::function<bool()> alive;
    };

    // A frozen copy of the listener list, fired later (the deferred awake firing needs this).
    class Snapshot {
    public:
        void Fire(Args... args) const {
            for (const auto& l : list_)
                if (!l->alive || l->alive()) l->fn(args...);
        }
        size_t Size() const { return list_.size(); }

    private:
        friend class Event;
        std::vector<std::shared_ptr<const Listener>> list_;
    };

    ListenerId Add(Fn fn) { return Add(std::move(fn), nullptr); }
    // alive: returns false once the listener's owner is destroyed.
    ListenerId Add(Fn fn, std::function<bool()> alive) {
        auto l = std::make_shared<Listener>();
        l->id = ++nextId_;
        l->fn = std::move(fn);
        l->alive = std::move(alive);
        list_.push_back(std::move(l));
        return nextId_;
    }
    bool Remove(ListenerId id) {
        for (auto it = list_.begin(); it != list_.end(); ++it) {
            if ((*it)->id == id) {
                list_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { list_.clear(); }
    size_t Count() const { return list_.size(); }

    Snapshot Take() const {
        Snapshot s;
        s.list_.assign(list_.begin(), list_.end());
        return s;
    }
    void Fire(Args... args) const { Take().Fire(args...); }

private:
    std::vector<std::shared_ptr<const Listener>> list_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
