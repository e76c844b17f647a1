// LevelPartPlacerBehaviour: variant choice and placement.
#include "game/generation/LevelPartPlacerBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/motion/SplinePath.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"

namespace drapa {

// Fills a slot with one variant, which is itself a slot and is resolved the same way one level
// deeper. Recursion ends at a slot without variants, which only moves to its start. Ends are then
// passed back outwards, from the innermost copy to this slot.
void LevelPartPlacerBehaviour::OnGenerate() {
    Resolve(0);
}

void LevelPartPlacerBehaviour::Resolve(int depth) {
    if (engine::Transform* start = StartTransform.Get()) transform()->SetPosition(start->position());
    if (RandomObjects.empty()) return;
    if (depth >= kMaxNesting) {
        engine::Log::Error("LevelPartPlacerBehaviour on " + transform()->Path() +
                           ": variants nest too deep; the slot stays empty");
        return;
    }
    LevelManager* lm = LevelManager::Instance();
    const int level = lm ? lm->Level() : 1;
    const int count = int(RandomObjects.size());
    // The double modulo keeps the index in range for negative levels too: with 3 variants, level 7
    // gives 1 and level -1 gives 2.
    LevelPartPlacerBehaviour* variant = RandomObjects[size_t(((level % count) + count) % count)].Get();
    if (!variant) {
        engine::Log::Error("LevelPartPlacerBehaviour on " + transform()->Path() + ": a missing variant");
        return;
    }
    LevelPartPlacerBehaviour* copy = engine::Instantiate(variant, transform());
    if (!copy) return;
    copy->gameObject()->SetActive(true);
    copy->transform()->SetPosition(transform()->position());
    // Resolve the copy before reading its end, since its own variant may move that end.
    copy->Resolve(depth + 1);
    if (engine::Transform* end = EndTransform.Get())
        if (engine::Transform* copyEnd = copy->EndTransform.Get()) end->SetPosition(copyEnd->position());
}

glm::vec3 LevelPartPlacerBehaviour::GetPosition(float distance) const {
    LevelController* lc = LevelController::Instance();
    LevelBehaviour* level = lc ? lc->CurrentLevel.Get() : nullptr;
    const engine::SplinePath* spline = level ? level->Spline.Get() : nullptr;
    if (!spline) return transform()->position();
    const double length = spline->CalculateLength();
    // startPercent is a fraction from 0 to 1: 0.25 plus 30 along a spline of 200 gives 0.4. A zero
    // length skips the division.
    const double t = length > 0.0 ? startPercent + double(distance) / length : startPercent;
    return spline->EvaluatePosition(std::clamp(t, 0.0, 1.0));
}

}  // namespace drapa
