// GenerationManagerModifier: finds its manager.
#include "game/generation/GenerationManagerModifier.h"

#include "engine/core/GameObject.h"

namespace drapa {

// Finds the first live component on the object that implements the manager interface, once, and
// keeps it as a component reference that is cast back to the interface on each request.
void GenerationManagerModifier::Awake() {
    for (const auto& c : gameObject()->components()) {
        if (dynamic_cast<generation::IGenerationManager*>(c.get()) && !c->isDestroyed()) {
            managerComponent_ = c.get();
            return;
        }
    }
}

generation::IGenerationManager* GenerationManagerModifier::generationManager() const {
    return dynamic_cast<generation::IGenerationManager*>(managerComponent_.Get());
}

}  // namespace drapa
