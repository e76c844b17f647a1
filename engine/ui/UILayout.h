// UILayout: the layout pass. From a root canvas down, every active element's rectangle is
// computed from its parent's (anchors, pivot, position, size, scale), content fitters size their
// element first and layout groups place their children before those are computed. The results are
// cached in each RectTransform for drawing and hit-testing. A subtree nobody can see or touch is
// held once settled (LayoutHold.h): it keeps the rectangles of the last pass that laid it out.
// Depends on Canvas, CanvasGroup, RectTransform, LayoutGroup, ContentSizeFitter.
#pragma once

namespace engine::ui {

class Canvas;
class RectTransform;

// Lays out a root canvas on the current screen size (Canvas::screenSize).
void LayOutCanvas(Canvas& canvas);
// The same, for a caller laying out many canvases that has found out once whether hidden subtrees
// may be held: not while a live group ignores its parents (AnyLiveGroupIgnoresParents), since such
// a group can show what lies below a hidden one.
void LayOutCanvas(Canvas& canvas, bool holdHidden);
// Lays out one element and everything below it from its parent's cached rectangle, holding nothing.
void LayOutSubtree(RectTransform& rt);

}  // namespace engine::ui
