// ShopVisual: the shop screen. Built once from the shop model (one view per category, page and
// item), it pages through a category with the paged scroll view, previews the worn skin, sells a
// random locked skin for diamonds (3000 per skin owned) and gives diamonds for a rewarded video.
// It stays active while hidden (its screen group goes transparent and lets touches through) and,
// while shown, hides the main game UI. Depends on Shop, CategoryVisual, ScrollRectSwipe,
// ShopPreview, CoinsManager, OrboManager, UIParent, Brask.
#pragma once

#include <vector>

#include "core/ComponentSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/CategoryButton.h"
#include "game/meta/CategoryVisual.h"
#include "game/meta/ScrollRectSwipe.h"
#include "game/meta/ShopPreview.h"

namespace drapa {

class ShopVisual : public ComponentSingleton<ShopVisual> {
public:
    static constexpr const char* kTypeName = "ShopVisual";
    static constexpr int kPricePerOwnedSkin = 3000;
    static constexpr int kVideoDiamonds = 1000;
    static constexpr int kTestVideoDiamonds = 100000;
    static constexpr float kVideoRecheckSeconds = 5.0f;
    static constexpr const char* kNotEnoughDiamonds = "钻石不足!";

    engine::Ref<ScrollRectSwipe> scrollRect;
    engine::Ref<ShopPreview> shopPreview;
    engine::Ref<engine::GameObject> randomUnlockBtn;
    engine::Ref<engine::ui::Text> curCostText;
    engine::Ref<engine::ui::Text> diamondsText;
    engine::Ref<engine::GameObject> videoForDiamondsBtn;
    engine::Ref<engine::ui::Text> videoRewardText;  // what the video pays, on its button
    engine::Ref<CategoryVisual> categoryTemplate;
    engine::Ref<engine::GameObject> categoryContainer;
    bool isInit = false;
    // Shown exactly while the screen is: the 3D preview's stage (the game has one camera).
    engine::Ref<engine::GameObject> shopCamera;
    std::vector<engine::Ref<ShopCategoryButtons>> shopCategoryButtons;
    std::vector<engine::Ref<CategoryVisual>> categories;
    int currentCategoryIndex = 0;

    static void Reflect(engine::TypeBuilder<ShopVisual>& b);

    CategoryVisual* CurrentCategory() const;
    // Diamonds for the next random skin: 3000 for each skin of category 0 already owned.
    static int curUnlockPrice();
    bool IsShown() const { return shown_; }

    void Show();
    void Hide();
    void OnRandomUnlockClick();
    void OnVideoForDiamondsClick();

    void SetDiamondsText();
    void SetRandomUnlockBtn();
    void SetVideoBtn();

    void Start() override;
    void OnDestroy() override;

private:
    bool TryBuild();
    void OnShow(const Category* category);
    void OnHide();
    void UpdateVisibility(bool v);
    void OnCategoryChanged(const Category* category, int pageIndex);
    void OnScrollPageChanged(int index);
    void ChangeShopInteractivity(bool enable);
    engine::Routine RecheckVideo();
    engine::Routine FinishHide();

    bool shown_ = false;
    engine::Coroutine finishHide_;
    engine::Coroutine videoRecheck_;
    engine::Ref<engine::ui::CanvasGroup> group_;
    engine::Ref<engine::Component> wallet_;
    engine::ListenerId categoryListener_ = 0, showListener_ = 0, hideListener_ = 0, interactivityListener_ = 0,
                       diamondsListener_ = 0, pageListener_ = 0;
};

}  // namespace drapa
