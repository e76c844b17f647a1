// LevelPartPlacerBehaviour: a variant slot inside a piece or level. On "OnGenerate" it picks one of
// its alternatives by level number (level mod count), builds it at its start and moves its own end
// to the alternative's end, so the next piece of the chain attaches after the chosen variant.
// Depends on the core object model, LevelManager, LevelController (for the road spline).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class LevelPartPlacerBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "LevelPartPlacerBehaviour";
    // Variants nest; a slot that (through its variants) contains itself would never end.
    static constexpr int kMaxNesting = 16;

    std::vector<engine::Ref<LevelPartPlacerBehaviour>> RandomObjects;
    engine::Ref<engine::Transform> StartTransform;
    engine::Ref<engine::Transform> EndTransform;
    double startPercent = 0.0;

    void OnGenerate();
    // A sample of the current level's road spline, `distance` past this slot's start.
    glm::vec3 GetPosition(float distance) const;

    static void Reflect(engine::TypeBuilder<LevelPartPlacerBehaviour>& b) {
        b.Field("RandomObjects", &LevelPartPlacerBehaviour::RandomObjects)
            .Field("StartTransform", &LevelPartPlacerBehaviour::StartTransform)
            .Field("EndTransform", &LevelPartPlacerBehaviour::EndTransform)
            .Field("startPercent", &LevelPartPlacerBehaviour::startPercent)
            .Message("OnGenerate", &LevelPartPlacerBehaviour::OnGenerate);
    }

private:
    void Resolve(int depth);
};

}  // namespace drapa
