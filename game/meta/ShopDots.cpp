// ShopDots: making and marking the page dots.
#include "game/meta/ShopDots.h"

#include "engine/ui/RectTransform.h"
#include "game/meta/Shop.h"

namespace drapa {

// Keeps a row of dots in step with the shop's category and page events. OnCategoryChanged creates
// missing dots, shows as many as the category has pages and marks the current one; OnPageChanged
// only re-marks dots that exist. The dots and icons lists grow together, so one index serves both
// and equals the page number.
void ShopDots::Reflect(engine::TypeBuilder<ShopDots>& b) {
    b.Field("outlineSprite", &ShopDots::outlineSprite)
        .Field("circleSprite", &ShopDots::circleSprite)
        .Field("outlineColor", &ShopDots::outlineColor)
        .Field("circleColor", &ShopDots::circleColor)
        .Field("dotsObject", &ShopDots::dotsObject);
}

// Listening starts here rather than on enabling, because a one-page category may switch off this
// very object and a later category event must still reach it.
void ShopDots::Awake() {
    pageListener_ = Shop::pageChanged.Add([this](const PagePtr& p, const Category* c) { OnPageChanged(p, c); });
    categoryListener_ = Shop::categoryChanged.Add([this](const Category* c, int i) { OnCategoryChanged(c, i); });
}

void ShopDots::OnDestroy() {
    dots.clear();
    icons.clear();
    // Both callbacks capture this, so they must not outlive it.
    Shop::pageChanged.Remove(pageListener_);
    Shop::categoryChanged.Remove(categoryListener_);
}

void ShopDots::Mark(engine::ui::Image* icon, bool current) const {
    if (!icon) return;
    icon->sprite = current ? circleSprite : outlineSprite;
    icon->color = current ? circleColor : outlineColor;
}

void ShopDots::OnCategoryChanged(const Category* category, int pageIndex) {
    if (!category) return;
    engine::GameObject* holder = dotsObject.Get() ? dotsObject.Get() : gameObject();
    auto* parent = holder->GetComponent<engine::ui::RectTransform>();
    const size_t pages = category->pages.size();
    // Dots are added but not taken away: going from 5 pages to 3 leaves five dots, with the last
    // two switched off below.
    while (dots.size() < pages) {
        engine::ui::RectTransform* r = engine::ui::RectTransform::Create("dot " + std::to_string(dots.size()), parent);
        r->sizeDelta = {kDotSize, kDotSize};
        r->transform()->SetLocalScale(glm::vec3(1.0f));
        auto* image = r->gameObject()->AddComponent<engine::ui::Image>();
        // Keeps the dots from catching pointer input meant for what lies behind them.
        image->raycastTarget = false;
        dots.emplace_back(r->gameObject());
        icons.emplace_back(image);
    }
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::GameObject* dot = dots[i].Get();
        if (!dot) continue;
        dot->SetActive(i < pages);
        if (i < pages) Mark(icons[i].Get(), int(i) == pageIndex);
    }
    holder->SetActive(pages > 1);
}

void ShopDots::OnPageChanged(const PagePtr& page, const Category* category) {
    if (!isActiveAndEnabled() || dots.size() < 2 || !category) return;
    // A page that is not in the category leaves -1, which matches no dot, so all are drawn as
    // outlines.
    int index = -1;
    for (size_t i = 0; i < category->pages.size(); ++i)
        if (category->pages[i] == page) index = int(i);
    for (size_t i = 0; i < icons.size(); ++i) Mark(icons[i].Get(), int(i) == index);
}

}  // namespace drapa
