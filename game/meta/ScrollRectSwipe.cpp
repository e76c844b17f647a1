// ScrollRectSwipe: routing, sampling, the release's simulated coast and the glide.
#include "game/meta/ScrollRectSwipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UILayout.h"

namespace drapa {

using engine::ui::PointerEventData;

// Adds page snapping on top of ScrollRect's dragging. OnBeginDrag decides who handles the drag and
// notes the starting page, OnDrag records positions with their times, and OnEndDrag hands those
// samples to Swipe, which picks a page and calls ChangePage. ChangePage clamps the index, starts
// Glide or places the content directly, and fires OnPageChanged without waiting for the glide to
// finish. Content x runs negative as pages go up, so the page numbers inside Swipe and in
// currentItemPositionIndex are zero or below until the sign is flipped for ChangePage.
void ScrollRectSwipe::Reflect(engine::TypeBuilder<ScrollRectSwipe>& b) {
    b.Base<engine::ui::ScrollRect>()
        .Field("m_Interactable", &ScrollRectSwipe::m_Interactable)
        .Field("m_Swipe", &ScrollRectSwipe::m_Swipe)
        .Field("m_AccuracyRatio", &ScrollRectSwipe::m_AccuracyRatio)
        .Field("m_QueueSize", &ScrollRectSwipe::m_QueueSize)
        .Field("m_ResetVerticalScrollOnSwipe", &ScrollRectSwipe::m_ResetVerticalScrollOnSwipe);
}

engine::GameObject* ScrollRectSwipe::Parent() const {
    engine::Transform* p = transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// PageWidth divides by this count, so refresh it first whenever children may have changed. Since
// activeInHierarchy is tested, content that is itself inactive counts no pages.
void ScrollRectSwipe::CountActiveChildren() {
    activeChildCount = 0;
    if (engine::ui::RectTransform* c = content.Get())
        for (int i = 0; i < c->transform()->childCount(); ++i)
            if (engine::Transform* t = c->transform()->GetChild(i); t && t->gameObject()->activeInHierarchy()) ++activeChildCount;
}

float ScrollRectSwipe::PageWidth() const {
    engine::ui::RectTransform* c = content.Get();
    if (!c || activeChildCount <= 0) return 0.0f;
    return c->rect().size().x / float(activeChildCount);
}

void ScrollRectSwipe::OnInitializePotentialDrag(PointerEventData& data) {
    // The drag's direction is not known yet, so both the enclosing views and this one are
    // prepared.
    engine::ui::ExecuteHierarchy<engine::ui::IInitializePotentialDragHandler>(
        Parent(), [&](auto& h) { h.OnInitializePotentialDrag(data); });
    ScrollRect::OnInitializePotentialDrag(data);
}

void ScrollRectSwipe::OnBeginDrag(PointerEventData& data) {
    // The answer is kept for the whole drag, so changing m_Interactable midway cannot leave a
    // begin without its end.
    dragAccepted_ = m_Interactable;
    if (!m_Interactable) return;
    const float dx = std::abs(data.delta.x), dy = std::abs(data.delta.y);
    // In a view that scrolls only horizontally, a first delta of (3, 12) goes to the parent, while
    // (12, 3) or a tie stays here.
    routeToParent = (!horizontal && dx > dy) || (!vertical && dx < dy);
    if (routeToParent)
        engine::ui::ExecuteHierarchy<engine::ui::IBeginDragHandler>(Parent(), [&](auto& h) { h.OnBeginDrag(data); });
    else
        ScrollRect::OnBeginDrag(data);
    if (!m_Swipe) return;
    CountActiveChildren();
    if (engine::ui::RectTransform* c = content.Get()) {
        const glm::vec2 size = c->rect().size();
        const glm::vec2 pos = c->anchoredPosition;
        // Position in page units: with 3 pages in 3000 units of content, x = -1000 gives -1000 * 3
        // / 3000 = -1, which is page 1.
        for (int a = 0; a < 2; ++a)
            currentItemPositionIndex[a] = size[a] > 0.0f ? pos[a] * float(activeChildCount) / size[a] : 0.0f;
    }
    previousTimePositions.clear();
}

void ScrollRectSwipe::OnDrag(PointerEventData& data) {
    if (!dragAccepted_) return;
    if (routeToParent)
        engine::ui::ExecuteHierarchy<engine::ui::IDragHandler>(Parent(), [&](auto& h) { h.OnDrag(data); });
    else
        ScrollRect::OnDrag(data);
    if (!m_Swipe) return;
    // Room is made before the new sample goes in, so the queue holds at most m_QueueSize entries,
    // and at least the latest one even if that setting is zero or negative.
    while (!previousTimePositions.empty() && int(previousTimePositions.size()) >= std::max(1, m_QueueSize))
        previousTimePositions.pop_front();
    if (engine::ui::RectTransform* c = content.Get())
        previousTimePositions.emplace_back(c->anchoredPosition, engine::Time::time());
}

void ScrollRectSwipe::OnEndDrag(PointerEventData& data) {
    if (!dragAccepted_) return;
    dragAccepted_ = false;
    if (routeToParent)
        engine::ui::ExecuteHierarchy<engine::ui::IEndDragHandler>(Parent(), [&](auto& h) { h.OnEndDrag(data); });
    else
        ScrollRect::OnEndDrag(data);
    routeToParent = false;
    if (m_Swipe) Swipe();
}

void ScrollRectSwipe::Swipe() {
    std::vector<std::pair<glm::vec2, float>> samples(previousTimePositions.begin(), previousTimePositions.end());
    previousTimePositions.clear();
    if (!horizontal) return;
    engine::ui::RectTransform* c = content.Get();
    CountActiveChildren();
    const float w = PageWidth();
    if (!c || w <= 0.0f) return;
    glm::vec2 delta{0.0f};
    float dt = 0.0f;
    if (!samples.empty()) {
        delta = samples.back().first - samples.front().first;
        dt = samples.back().second - samples.front().second;
    }
    const float r = std::clamp(decelerationRate, 0.0f, 1.0f);
    float sum = 0.0f;
    // The speeds of the steps are summed, not averaged. With r = 0.25 and x going 0, -100, -200 at
    // 0, 0.25 and 0.5 s, the sum is -800, dt is 0.5 and v starts at 800 * 0.5 = 400.
    for (size_t i = 1; i < samples.size(); ++i) {
        const float step = samples[i].second - samples[i - 1].second;
        // Two samples in one frame say nothing about speed (and would divide by zero).
        if (step > 0.0f) sum += (samples[i].first.x - samples[i - 1].first.x) / step;
    }
    float v = std::abs(sum) * std::pow(r, dt);
    if (v < 1.0f) v = 0.0f;
    const float here = std::round(c->anchoredPosition.x / w);
    float travel = v * dt;
    const int steps = 1 + int(479.0f * m_AccuracyRatio);
    // Each pass coasts for another dt. Continuing the example, travel starts at 200 and gains 100,
    // 50, 25 and so on, ending just under 400: enough to turn a page 300 wide, but not one 500
    // wide.
    for (int k = 0; k < steps; ++k) {
        if (v <= 1.0f) break;
        v *= std::pow(r, dt);
        if (v < 1.0f) v = 0.0f;
        travel += v * dt;
    }
    float target = here;
    // Content moving right (positive delta) heads for the previous page, hence +1 in these
    // negative units.
    if (travel > w) target = delta.x > 0.0f ? here + 1.0f : here - 1.0f;
    const float s = std::round(currentItemPositionIndex.x);
    const float s2 = std::round(currentItemPositionIndex.x + 1.0f);
    // The limits are one page either side of the drag's start, cut to the row's ends. Starting on
    // page 1 of 3, s is -1 and the range is -2 to 0.
    const float low = std::max(s - 1.0f, 1.0f - float(c->transform()->childCount()));
    const float high = std::min(s2, 0.0f);
    // A drag begun with the content pulled far right, say s = 2, gives low 1 and high 0;
    // std::clamp needs ordered bounds, so the lower one is brought down.
    target = std::clamp(target, std::min(low, high), high);
    ChangePage(int(-target), false);
}

void ScrollRectSwipe::ChangePage(int index, bool instant) {
    if (horizontal) {
        // The page width comes from the content's rect, so pending layout has to be settled before
        // it is measured.
        if (engine::ui::RectTransform* v = viewRect(); v && v->hasLayout()) engine::ui::LayOutSubtree(*v);
        CountActiveChildren();
        index = std::clamp(index, 0, std::max(0, activeChildCount - 1));
        engine::ui::RectTransform* c = content.Get();
        const glm::vec2 target{-float(index) * PageWidth(), c ? c->anchoredPosition.y : 0.0f};
        currentPage_ = index;
        // A glide still running towards an earlier page would otherwise pull the content against
        // the new one.
        StopAllCoroutines();
        if (c) {
            if (instant) {
                StopMovement();
                c->anchoredPosition = target;
                ResetNestedViews(target);
            } else if (gameObject()->activeInHierarchy()) {
                StartCoroutine(Glide(target));
            } else {
                c->anchoredPosition = target;
            }
        }
    }
    OnPageChanged.Fire(index);
}

// Moves a fixed share of the remaining distance per frame: with r = 0.135, 100 units become 86.5.
// Under 5 units it lands exactly on the target, and the next frame ends the loop. The content is
// fetched anew each frame because it may go away between them.
engine::Routine ScrollRectSwipe::Glide(glm::vec2 target) {
    StopMovement();
    const float r = std::clamp(decelerationRate, 0.0f, 1.0f);
    while (true) {
        engine::ui::RectTransform* c = content.Get();
        if (!c) co_return;
        const float distance = glm::length(c->anchoredPosition - target);
        if (distance <= 0.05f) break;
        c->anchoredPosition = distance < 5.0f ? target : c->anchoredPosition + (target - c->anchoredPosition) * r;
        co_await engine::WaitForNextFrame{};
    }
    ResetNestedViews(target);
}

void ScrollRectSwipe::ResetNestedViews(glm::vec2 target) {
    const float w = PageWidth();
    if (!m_ResetVerticalScrollOnSwipe || w <= 0.0f) return;
    // A target on the page where the last drag began is no page change, so the nested lists keep
    // their scroll.
    if (std::abs(target.x / w - currentItemPositionIndex.x) < 1e-4f) return;
    const auto& childs = Childs();
    // The i-th nested view is taken to belong to page i, so the pages need one such view each, in
    // order.
    for (size_t i = 0; i < childs.size(); ++i)
        if (ScrollRectSwipe* s = childs[i].Get(); s && int(i) != currentPage_) s->SetVerticalNormalizedPosition(1.0f);
}

// The search runs once and its result is kept, so views added to the content later are not found.
const std::vector<engine::Ref<ScrollRectSwipe>>& ScrollRectSwipe::Childs() {
    if (childsFound_) return m_ScrollRectSwipeChilds;
    childsFound_ = true;
    engine::ui::RectTransform* c = content.Get();
    if (!c) return m_ScrollRectSwipeChilds;
    std::vector<engine::Transform*> stack{c->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (auto* s = t->gameObject()->GetComponent<ScrollRectSwipe>(); s && s != this)
            m_ScrollRectSwipeChilds.emplace_back(s);
        // Pushed in reverse so that the stack yields children first to last, giving the order
        // ResetNestedViews relies on.
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i));
    }
    return m_ScrollRectSwipeChilds;
}

}  // namespace drapa
