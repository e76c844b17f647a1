// RenderId and RenderSlotTable: opaque, generation-checked handles to server-side resources (meshes and
// textures), so a stale id reads as absent instead of reaching a reused slot.
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

template <typename Tag>
struct RenderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot, so a default id is always invalid

    bool IsValid() const { return generation != 0; }
    friend bool operator==(RenderId a, RenderId b) = default;
};

struct MeshTag;
struct TextureTag;
using MeshId = RenderId<MeshTag>;
using TextureId = RenderId<TextureTag>;

// Slots are reused after removal; the generation bump is what makes old ids fail the lookup.
template <typename T, typename Id>
class RenderSlotTable {
public:
    Id Insert(T value) {
        uint32_t index;
        if (!freeList_.empty()) {
            index = freeList_.back();
            freeList_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
        slot.live = true;
        slot.value = std::move(value);
        ++count_;
        return Id{index, slot.generation};
    }

    T* Get(Id id) {
        if (id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.live && slot.generation == id.generation ? &slot.value : nullptr;
    }
    const T* Get(Id id) const { return const_cast<RenderSlotTable*>(this)->Get(id); }

    bool Remove(Id id) {
        if (!Get(id)) return false;
        Slot& slot = slots_[id.index];
        slot.live = false;
        slot.value = T{};
        freeList_.push_back(id.index);
        --count_;
        return true;
    }

    size_t Count() const { return count_; }

    template <typename F>
    void ForEach(F&& visit) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) visit(Id{i, slots_[i].generation}, slots_[i].value);
    }

private:
    struct Slot {
        T value{};
        uint32_t generation = 0;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeList_;
    size_t count_ = 0;
};

}  // namespace engine
