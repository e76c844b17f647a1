// CanvasGroup: alpha, interactivity and pointer blocking for a whole subtree. Nested groups
// multiply their alphas and AND their flags, unless a group ignores its parents. Depends on
// Component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    static constexpr const char* kTypeName = "CanvasGroup";

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& b);
};

// What the groups on `go` and above it allow, computed by walking up to the root.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState ResolveGroups(const GameObject* go);

}  // namespace engine::ui
