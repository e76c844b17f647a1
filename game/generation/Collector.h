// Collector: keeps generated objects in generation order and removes them again.
// Depends on the core object model.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class GameObject;
}

namespace drapa::generation {

class Collector : public engine::Behaviour {
public:
    virtual const std::vector<engine::Ref<engine::GameObject>>& Collection() const = 0;
    virtual void Collect(engine::GameObject* object) = 0;
    virtual void Clear() = 0;
    virtual void Clear(engine::GameObject* object) = 0;
    virtual void ClearFirst() = 0;
    virtual void ClearLast() = 0;
    virtual engine::GameObject* FirstCollectedEntity() const = 0;
    virtual engine::GameObject* LastCollectedEntity() const = 0;
};

}  // namespace drapa::generation
