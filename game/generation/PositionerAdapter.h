// PositionerAdapter: a shared data object that forwards to a positioner.
// Depends on GenerationInterfaces.
#pragma once

#include <memory>

#include "game/generation/GenerationInterfaces.h"

namespace drapa::generation {

template <class TPositioner, class TData, class TGenerator>
class PositionerAdapter : public IPositioner<TData, TGenerator> {
public:
    std::unique_ptr<TPositioner> Positioner;

    glm::vec3 Place(const TData& data) override {
        return Positioner ? Positioner->Place(data) : glm::vec3(0);
    }
    void Initialize(TGenerator* generator) override {
        if (Positioner) Positioner->Initialize(generator);
    }
};

}  // namespace drapa::generation
