// UILayout: the layout pass. From a root canvas down, every active element's rectangle is
// computed from its parent's (anchors, pivot, position, size, scale), content fitters size their
// element first and layout groups place their children before those are computed. The results are
// cached in each RectTransform for drawing and hit-testing. Depends on Canvas, RectTransform,
// LayoutGroup, ContentSizeFitter.
#pragma once

namespace engine::ui {

class Canvas;
class RectTransform;

// Lays out a root canvas on the current screen size (Canvas::screenSize).
void LayOutCanvas(Canvas& canvas);
// Lays out one element and everything below it from its parent's cached rectangle.
void LayOutSubtree(RectTransform& rt);

}  // namespace engine::ui
