// Canvas: the root of a screen-space overlay UI, scaled from a reference resolution (1080 x 1920
// by default) so a layout authored for one phone fits another: the scale blends the width ratio and
// the height ratio in log space by matchWidthOrHeight (0: match width, 1: match height), or, with
// expand, takes the smaller ratio so the whole reference fits (a portrait layout in a wide window
// keeps its proportions, centred, instead of running off the top and bottom). A Canvas
// below another one only takes part in sorting (overrideSorting gives its subtree its own
// sortingOrder; the panel layers use that). Depends on RectTransform.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    bool expand = false;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    static void Reflect(TypeBuilder<Canvas>& b);

    // The drawable size in pixels that every root canvas fills (the window's, or a test's).
    static void SetScreenSize(glm::vec2 pixels);
    static glm::vec2 screenSize();

    bool isRootCanvas() const;
    // The root canvas's scale from canvas units to pixels (nested canvases report their root's).
    float scaleFactor() const;
    // What a root canvas with these settings scales by on a screen of `screen` pixels.
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match, bool expand = false);
    // The sorting order this canvas draws with: its own when it is a root or overrides, else its
    // parent canvas's.
    int effectiveSortingOrder() const;

    // A canvas always has a rectangle to lay out from.
    void Awake() override;

    // Lays out every root canvas now (a pager that must know its page width at once).
    static void ForceUpdateCanvases();

    // Every enabled canvas of an active object, in enabling order: the draw pass walks these instead
    // of searching the whole world each frame.
    static const std::vector<Canvas*>& EnabledCanvases();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
