// AudioSlots: a generation-checked slot array behind the servers' clip and voice ids. Released slots
// are reused, with a bumped generation so stale ids miss. Depends on AudioIds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

template <typename Id, typename Value>
class AudioSlots {
public:
    Id Insert(Value value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        return Id{index, slot.generation};
    }

    Value* Find(Id id) {
        if (id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        if (slot.generation != id.generation || !slot.value) return nullptr;
        return &*slot.value;
    }
    const Value* Find(Id id) const { return const_cast<AudioSlots*>(this)->Find(id); }

    bool Erase(Id id) {
        if (!Find(id)) return false;
        Slot& slot = slots_[id.index];
        slot.value.reset();
        // Generation 0 is the null id; skip it on wrap-around.
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(id.index);
        return true;
    }

    template <typename Fn>
    void ForEach(Fn&& fn) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].value) fn(Id{i, slots_[i].generation}, *slots_[i].value);
        }
    }

    std::size_t Count() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::optional<Value> value;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
