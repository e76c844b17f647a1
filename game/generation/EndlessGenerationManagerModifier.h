// EndlessGenerationManagerModifier: keeps the chain's end at least Distance ahead of the tracked
// target, generating as many objects per frame as that takes. Depends on GenerationManagerModifier,
// TargetManager.
#pragma once

#include "game/generation/GenerationManagerModifier.h"

namespace drapa {

class EndlessGenerationManagerModifier : public GenerationManagerModifier {
public:
    static constexpr const char* kTypeName = "EndlessGenerationManagerModifier";
    static constexpr float _MAX_REASONABLE_DISTANCE = 10000.0f;
    // A piece that does not move the end point forward would loop for ever; stop the frame after
    // this many.
    static constexpr int kMaxPerFrame = 64;

    float _distance = 100.0f;
    float Distance() const { return _distance; }
    void SetDistance(float d);

    void Update() override;

    static void Reflect(engine::TypeBuilder<EndlessGenerationManagerModifier>& b) {
        b.Field("_distance", &EndlessGenerationManagerModifier::_distance);
    }
};

}  // namespace drapa
