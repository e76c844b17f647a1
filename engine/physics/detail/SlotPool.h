// SlotPool: records addressed by (index, generation). Freed slots are reused with a higher generation,
// so stale handles are detected in O(1) without searching. Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::detail {

template <typename Record>
class SlotPool {
public:
    struct Handle {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    Handle Insert(Record record) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        }
        Slot& slot = slots_[index];
        slot.record = std::move(record);
        slot.live = true;
        return Handle{index, slot.generation};
    }

    // Generations start at 1 and skip 0 on wrap-around, because 0 marks an empty handle.
    void Erase(std::uint32_t index) {
        Slot& slot = slots_[index];
        slot.record.reset();
        slot.live = false;
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        free_.push_back(index);
    }

    Record* Find(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        Slot& slot = slots_[index];
        if (!slot.live || slot.generation != generation) return nullptr;
        return &*slot.record;
    }
    const Record* Find(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Find(index, generation);
    }

    // Direct access by index for internal links that are kept consistent by construction.
    Record& At(std::uint32_t index) { return *slots_[index].record; }
    const Record& At(std::uint32_t index) const { return *slots_[index].record; }
    bool IsLive(std::uint32_t index) const { return index < slots_.size() && slots_[index].live; }
    std::uint32_t GenerationOf(std::uint32_t index) const { return slots_[index].generation; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(slots_.size()); }

private:
    // The check of an id and the record's first fields share a cache line.
    struct Slot {
        std::uint32_t generation = 1;
        bool live = false;
        std::optional<Record> record;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::detail
