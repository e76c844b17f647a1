// DestructionGenerationManagerModifier: clears its manager's objects when it is destroyed.
// Depends on GenerationManagerModifier.
#pragma once

#include "game/generation/GenerationManagerModifier.h"

namespace drapa {

class DestructionGenerationManagerModifier : public GenerationManagerModifier {
public:
    static constexpr const char* kTypeName = "DestructionGenerationManagerModifier";
    bool _clear = true;

    void OnDestroy() override {
        if (_clear)
            if (generation::IGenerationManager* m = generationManager()) m->Clear();
    }

    static void Reflect(engine::TypeBuilder<DestructionGenerationManagerModifier>& b) {
        b.Field("_clear", &DestructionGenerationManagerModifier::_clear);
    }
};

}  // namespace drapa
