// ShopPreviewStage: where the shop's 3D preview stands. The game draws through one camera, so the
// preview is not rendered to a picture of its own: the stage holds itself just in front of the
// main camera, behind the shop screen's preview window (a hole in the screen), scaled so that
// `fitHeight` world units fill the window's height, with its own backdrop that hides the road
// behind it. Shown exactly while its screen is (the shop screen, the free-skin offer). A `backdrop`,
// when set, is sized to fill the window exactly at its depth (a window smaller than the screen
// shows no backdrop around it). Depends on Camera and RectTransform.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace drapa {

class ShopPreviewStage : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopPreviewStage";

    engine::Ref<engine::ui::RectTransform> window;
    float distance = 6.0f;   // in front of the camera: nearer than anything on the road
    float fitHeight = 8.0f;  // world units of the stage that fill the window's height
    engine::Ref<engine::Transform> backdrop;  // optional: kept exactly behind the window
    float backdropDepth = 4.0f;               // the backdrop's place behind the stage, in stage units

    static void Reflect(engine::TypeBuilder<ShopPreviewStage>& b) {
        b.Field("window", &ShopPreviewStage::window)
            .Field("distance", &ShopPreviewStage::distance)
            .Field("fitHeight", &ShopPreviewStage::fitHeight)
            .Field("backdrop", &ShopPreviewStage::backdrop)
            .Field("backdropDepth", &ShopPreviewStage::backdropDepth);
    }

    // Puts the stage behind the window for the camera's current placement.
    void Place();
    void LateUpdate() override { Place(); }
    void OnEnable() override { Place(); }
};

}  // namespace drapa
