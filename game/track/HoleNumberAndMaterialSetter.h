// HoleNumberAndMaterialSetter: gives a numbered hole its multiplier, its colour (the level
// controller's multiplier material for the number) and the "X<n>" on every label under it. A hole
// numbered below 2 takes the material the list wraps to. Depends on LevelController,
// FinishMultiplierBehaviour, TextLabel, MeshRenderer.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Behaviour.h"
#include "game/track/FinishMultiplierBehaviour.h"

namespace drapa {

class HoleNumberAndMaterialSetter : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "HoleNumberAndMaterialSetter";

    engine::Ref<engine::MeshRenderer> HoleMesh;
    int Number = 2;
    engine::Ref<drapa::FinishMultiplierBehaviour> FinishMultiplierBehaviour;
    std::vector<engine::Ref<engine::TextLabel>> ChildTexts;

    static void Reflect(engine::TypeBuilder<HoleNumberAndMaterialSetter>& b) {
        b.Field("HoleMesh", &HoleNumberAndMaterialSetter::HoleMesh)
            .Field("Number", &HoleNumberAndMaterialSetter::Number)
            .Field("FinishMultiplierBehaviour", &HoleNumberAndMaterialSetter::FinishMultiplierBehaviour);
    }

    // Number, colour and labels, as at creation.
    void Apply();

    void Awake() override { Apply(); }
};

}  // namespace drapa
