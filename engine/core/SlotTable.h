// SlotTable: stable storage of pointers behind generation-checked handles. A freed slot bumps its
// generation, so old handles fail validation. Depends on Handle.
#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace engine {

template <class T>
class SlotTable {
public:
    Handle Insert(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& s = slots_[index];
        s.item = item;
        if (++s.generation == 0) s.generation = 1;  // 0 is reserved for the null handle
        return {index, s.generation};
    }

    void Remove(Handle h) {
        if (!Valid(h)) return;
        slots_[h.index].item = nullptr;
        if (++slots_[h.index].generation == 0) slots_[h.index].generation = 1;
        free_.push_back(h.index);
    }

    T* Get(Handle h) const { return Valid(h) ? slots_[h.index].item : nullptr; }
    bool Valid(Handle h) const {
        return h.generation != 0 && h.index < slots_.size() && slots_[h.index].generation == h.generation &&
               slots_[h.index].item != nullptr;
    }
    size_t Capacity() const { return slots_.size(); }

    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.item) f(s.item);
    }

private:
    struct Slot {
        T* item;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace engine
