// TextLabel: world-space text (the gate and counter numbers): text, colour, size (world height of
// one em), outline, whether it turns to face the camera or keeps its transform's orientation, and
// a floor on its on-screen size (a gate's number still reads when the camera stands far back).
// Depends on the core object model and Font.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Font.h"
#include "engine/render/LiveList.h"

namespace engine {

class TextLabel : public Component, public LiveList<TextLabel> {
public:
    static constexpr const char* kTypeName = "TextLabel";

    std::string text;
    Color color = Color::White();
    float fontSize = 1.0f;
    Color outlineColor = Color::Clear();
    bool faceCamera = false;
    bool alwaysOnTop = false;  // nothing in the world hides it
    // Pixels one em covers at least: a label farther away is drawn larger, by at most maxGrowth
    // times its fontSize (beyond that it would spill over its gate). 0: no floor.
    float minScreenPixels = 0.0f;
    float maxGrowth = 1.8f;
    std::shared_ptr<const Font> font;  // null: the renderer's CJK font

    static void Reflect(TypeBuilder<TextLabel>& b) {
        b.Field("text", &TextLabel::text)
            .Field("color", &TextLabel::color)
            .Field("fontSize", &TextLabel::fontSize)
            .Field("outlineColor", &TextLabel::outlineColor)
            .Field("faceCamera", &TextLabel::faceCamera)
            .Field("alwaysOnTop", &TextLabel::alwaysOnTop)
            .Field("minScreenPixels", &TextLabel::minScreenPixels)
            .Field("maxGrowth", &TextLabel::maxGrowth);
    }

    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }
};

}  // namespace engine
