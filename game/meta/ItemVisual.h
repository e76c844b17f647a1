// ItemVisual: one tile of the shop's grid. It shows a skin as locked (silhouette icon, lock mark,
// "未解锁"), owned ("已拥有") or worn (scaled up, check mark, "使用中"); its toggle, shared with the
// page's other tiles, selects an owned skin; a tap on a locked tile shows that skin's silhouette
// block in the preview. It follows the shop's unlocks. Depends on Shop, Toggle, Image, Text,
// ShopPreviewItem, SoundManager, HapticManager, OrboManager (analytics).
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/motion/TweenHandle.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

class ItemVisual : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ItemVisual";
    static constexpr const char* kLockedText = "未解锁";
    static constexpr const char* kOwnedText = "已拥有";
    static constexpr const char* kInUseText = "使用中";
    static constexpr float kSelectedScale = 1.1f;

    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> collectibleIcon;
    engine::Ref<engine::GameObject> lockedImage;
    engine::Ref<engine::GameObject> checkImg;
    std::string defaultSprite;
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Color color = engine::Color::White();
    engine::Ref<engine::ui::Text> quantity;
    // Punched when the skin gains progress without unlocking (none: no animation).
    engine::Ref<engine::GameObject> shardAnimation;
    ItemPtr Item;
    bool alwaysDisplayCollectibleIcon = true;
    engine::Ref<engine::ui::Button> BackupButton;
    // The skin's name and its state in words.
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> statusText;

    static void Reflect(engine::TypeBuilder<ItemVisual>& b);

    void Init(const ItemPtr& item);
    void UpdateUI();
    bool IsSelected() const { return isSelected_; }
    void SetIsSelected(bool v);
    void UpdateTileDisplay(bool on);
    void OnUnCollectedButton();
    void PlayAnimation();

    void Start() override;
    void OnDestroy() override;

private:
    void OnItemUnlocked(const ItemPtr& item, bool autoSelect);
    void UpdateStatus();
    bool isSelected_ = false;
    bool listening_ = false;
    engine::ListenerId unlockListener_ = 0, toggleListener_ = 0, backupListener_ = 0;
    engine::TweenHandle punch_;
};

}  // namespace drapa
