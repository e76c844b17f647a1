// CanvasGroup: alpha, interactivity and pointer blocking for a whole subtree. Nested groups
// multiply their alphas and AND their flags, unless a group ignores its parents. Depends on
// Component.
#pragma once

#include <cstddef>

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

    CanvasGroup();
    ~CanvasGroup() override;

private:
    friend bool AnyLiveGroupIgnoresParents();
    std::size_t registryIndex_ = 0;  // place in the list of every group that exists
};

// Whether a live group outside the templates, on an active object or not, ignores its parents: what
// World::FindObjectsOfType<CanvasGroup>(true) would show, without building that list every frame.
// It looks at the groups of every world, so a caller may see true where one world alone has none:
// use it only to rule such groups out.
bool AnyLiveGroupIgnoresParents();

// What the groups on `go` and above it allow, computed by walking up to the root.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState ResolveGroups(const GameObject* go);

}  // namespace engine::ui
