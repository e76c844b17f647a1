// ScrollRectSwipe: the UI kit's scroll view with page snapping. Its content is a row of equally
// wide pages; a drag ends on the nearest page, or on the next one when the release (with the
// inertia it would have coasted) carries more than a page width, never more than one page from
// where the drag began. Every page change is announced at once. A drag across the directions the
// view scrolls in is handed to the enclosing views, so a horizontal pager can hold vertical lists.
// Depends on ScrollRect, EventHandlers, Routine, Time.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/ScrollRect.h"

namespace drapa {

class ScrollRectSwipe : public engine::ui::ScrollRect {
public:
    static constexpr const char* kTypeName = "ScrollRectSwipe";

    bool routeToParent = false;
    glm::vec2 currentItemPositionIndex{0.0f};
    std::deque<std::pair<glm::vec2, float>> previousTimePositions;
    int activeChildCount = 0;
    bool m_Interactable = true;
    bool m_Swipe = true;
    float m_AccuracyRatio = 0.025f;
    int m_QueueSize = 10;
    bool m_ResetVerticalScrollOnSwipe = true;
    engine::Event<int> OnPageChanged;

    static void Reflect(engine::TypeBuilder<ScrollRectSwipe>& b);

    int CurrentPage() const { return currentPage_; }
    // Goes to the page (clamped to the active pages when the view scrolls horizontally); always
    // announces it.
    void ChangePage(int index, bool instant);
    // Content x of page units (page p lies at -p); 0 with no pages.
    float PageWidth() const;

    void OnInitializePotentialDrag(engine::ui::PointerEventData& data) override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;

private:
    engine::GameObject* Parent() const;
    void CountActiveChildren();
    void Swipe();
    engine::Routine Glide(glm::vec2 target);
    void ResetNestedViews(glm::vec2 target);
    const std::vector<engine::Ref<ScrollRectSwipe>>& Childs();

    std::vector<engine::Ref<ScrollRectSwipe>> m_ScrollRectSwipeChilds;
    bool childsFound_ = false;
    bool dragAccepted_ = false;
    int currentPage_ = 0;
};

}  // namespace drapa
