// GenerationManagerModifier: the base of components that drive a manager on the same object.
// Depends on GenerationInterfaces, Behaviour.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/generation/GenerationInterfaces.h"

namespace drapa {

class GenerationManagerModifier : public engine::Behaviour {
public:
    // The manager found on this object at creation; none once it is destroyed.
    generation::IGenerationManager* generationManager() const;

    void Awake() override;

private:
    engine::Ref<engine::Component> managerComponent_;
};

}  // namespace drapa
