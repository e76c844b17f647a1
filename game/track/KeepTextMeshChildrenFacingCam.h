// KeepTextMeshChildrenFacingCam: turns every text label under its object to the main camera's
// rotation after the frame's updates, so obstacle numbers stay readable. Depends on TextLabel, Camera.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class TextLabel;
}

namespace drapa {

class KeepTextMeshChildrenFacingCam : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "KeepTextMeshChildrenFacingCam";
    std::vector<engine::Ref<engine::TextLabel>> _tmProList;

    static void Reflect(engine::TypeBuilder<KeepTextMeshChildrenFacingCam>&) {}
    void Start() override;
    void LateUpdate() override;
};

}  // namespace drapa
