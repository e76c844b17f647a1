// DefaultCollector: an ordered list of generated objects; clearing destroys them (at the end of the
// frame, like every destroy). Depends on Collector.
#pragma once

#include "game/generation/Collector.h"

namespace drapa::generation {

class DefaultCollector : public Collector {
public:
    static constexpr const char* kTypeName = "DefaultCollector";

    std::vector<engine::Ref<engine::GameObject>> collection;

    const std::vector<engine::Ref<engine::GameObject>>& Collection() const override { return collection; }
    void Collect(engine::GameObject* object) override;
    void Clear() override;
    void Clear(engine::GameObject* object) override;
    void ClearFirst() override;
    void ClearLast() override;
    // A destroyed entry reads as none.
    engine::GameObject* FirstCollectedEntity() const override;
    engine::GameObject* LastCollectedEntity() const override;

    static void Reflect(engine::TypeBuilder<DefaultCollector>&) {}
};

}  // namespace drapa::generation
