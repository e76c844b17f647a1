// TextLabel: world-space text (the gate and counter numbers): text, colour, size (world height of
// one em), outline, and whether it turns to face the camera or keeps its transform's orientation.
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
    std::shared_ptr<const Font> font;  // null: the renderer's CJK font

    static void Reflect(TypeBuilder<TextLabel>& b) {
        b.Field("text", &TextLabel::text)
            .Field("color", &TextLabel::color)
            .Field("fontSize", &TextLabel::fontSize)
            .Field("outlineColor", &TextLabel::outlineColor)
            .Field("faceCamera", &TextLabel::faceCamera)
            .Field("alwaysOnTop", &TextLabel::alwaysOnTop);
    }

    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }
};

}  // namespace engine
