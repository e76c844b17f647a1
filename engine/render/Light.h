// Light: the scene's directional light: it shines along its transform's forward, with a colour,
// an intensity and the ambient colour of the scene (the skins set it). Depends on the core object model.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/LiveList.h"

namespace engine {

class Light : public Component, public LiveList<Light> {
public:
    static constexpr const char* kTypeName = "Light";

    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
    bool shadows = true;  // blob shadows under casters while this light is on

    static void Reflect(TypeBuilder<Light>& b) {
        b.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("ambientColor", &Light::ambientColor)
            .Field("shadows", &Light::shadows);
    }

    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }
};

}  // namespace engine
