// LiveList: the enabled components of one renderer type, so the render system walks exactly what it
// draws instead of searching the world each frame. A component joins in OnEnable and leaves in
// OnDisable (and in its destructor, in case a world is torn down without hooks). Removal swaps
// with the last entry: O(1), order not kept. Main thread only. Depends on nothing.
#pragma once

#include <vector>

namespace engine {

template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() { return Items(); }

protected:
    LiveList() = default;
    ~LiveList() { Leave(); }
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;

    void Join() {
        if (index_ >= 0) return;
        index_ = static_cast<int>(Items().size());
        Items().push_back(static_cast<T*>(this));
    }
    void Leave() {
        if (index_ < 0) return;
        std::vector<T*>& items = Items();
        T* last = items.back();
        items[static_cast<size_t>(index_)] = last;
        static_cast<LiveList*>(last)->index_ = index_;
        items.pop_back();
        index_ = -1;
    }
    bool IsListed() const { return index_ >= 0; }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    int index_ = -1;
};

}  // namespace engine
