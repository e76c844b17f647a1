// HoleNumberAndMaterialSetter: the hole's number, colour and labels.
#include "game/track/HoleNumberAndMaterialSetter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/flow/LevelController.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Awake calls this to push Number into the FinishMultiplierBehaviour, the label texts and, when
// the controller supplies a material for it, the label and mesh colours. Without a controller or
// material the multiplier and texts are still set and the colours stay as they were. ChildTexts is
// rebuilt on each call, so it can run again after Number changes.
void HoleNumberAndMaterialSetter::Apply() {
    ChildTexts.clear();
    // Active under the hole; read from the own flags, as the hole may be waking right now.
    for (engine::TextLabel* label : gameObject()->GetComponentsInChildren<engine::TextLabel>(true)) {
        // The walk stops below the hole, whose own flag is ignored. One switched-off ancestor in
        // between is enough to leave the label out.
        bool active = true;
        for (engine::Transform* t = label->transform(); t && t != transform(); t = t->parent())
            active = active && t->gameObject()->activeSelf();
        if (active) ChildTexts.emplace_back(label);
    }
    if (drapa::FinishMultiplierBehaviour* target = FinishMultiplierBehaviour.Get()) target->multiplierCount = Number;
    LevelController* controller = TrackContext::Controller();
    std::shared_ptr<engine::Material> material = controller ? controller->GetMultiplierMaterial(Number) : nullptr;
    for (const auto& ref : ChildTexts) {
        engine::TextLabel* label = ref.Get();
        if (!label) continue;
        if (material) label->color = engine::Color::FromVec4(material->GetColor("_BaseColor"));
        label->text = "X" + std::to_string(Number);
    }
    if (engine::MeshRenderer* mesh = HoleMesh.Get(); mesh && material) mesh->SetSharedMaterial(material);
}

}  // namespace drapa
