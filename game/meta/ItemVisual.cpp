// ItemVisual: the tile's looks, its selection and its unlock reaction.
#include "game/meta/ItemVisual.h"

#include <sstream>

#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopPreviewItem.h"
#include "platform/OrboManager.h"

namespace drapa {

namespace {
// Drives one shop tile from the item it holds. Init binds the item, hooks the toggle and the
// button for locked tiles, and paints the tile. From then on a toggle change runs SetIsSelected,
// which reports to Shop, and an unlock announced by Shop runs OnItemUnlocked, which repaints and
// may switch the toggle. Scale and check mark follow the flag passed to UpdateTileDisplay, while
// the status words follow isSelected_, so the two can differ during a highlight.
std::string NumberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

void ItemVisual::Reflect(engine::TypeBuilder<ItemVisual>& b) {
    b.Field("backgroundImage", &ItemVisual::backgroundImage)
        .Field("collectibleIcon", &ItemVisual::collectibleIcon)
        .Field("lockedImage", &ItemVisual::lockedImage)
        .Field("checkImg", &ItemVisual::checkImg)
        .Field("defaultSprite", &ItemVisual::defaultSprite)
        .Field("toggle", &ItemVisual::toggle)
        .Field("color", &ItemVisual::color)
        .Field("quantity", &ItemVisual::quantity)
        .Field("shardAnimation", &ItemVisual::shardAnimation)
        .Field("alwaysDisplayCollectibleIcon", &ItemVisual::alwaysDisplayCollectibleIcon)
        .Field("BackupButton", &ItemVisual::BackupButton)
        .Field("nameText", &ItemVisual::nameText)
        .Field("statusText", &ItemVisual::statusText);
}

void ItemVisual::Init(const ItemPtr& item) {
    Item = item;
    if (item) gameObject()->SetName(item->Name());
    if (engine::ui::Toggle* t = toggle.Get()) {
        // The nearest ancestor with a ToggleGroup wins, so the tile must already sit under its
        // page when Init runs.
        for (engine::Transform* p = transform()->parent(); p; p = p->parent())
            if (auto* group = p->gameObject()->GetComponent<engine::ui::ToggleGroup>()) {
                t->SetGroup(group);
                break;
            }
        // Cleared silently, so that binding an item does not report a deselection to Shop.
        t->SetIsOnWithoutNotify(false);
        // The stored id guards against a second listener when Init runs again; two would report
        // each change twice.
        if (!toggleListener_) toggleListener_ = t->onValueChanged.AddListener([this](bool on) { SetIsSelected(on); });
    }
    if (engine::ui::Button* b = BackupButton.Get(); b && !backupListener_)
        backupListener_ = b->onClick.AddListener([this] { OnUnCollectedButton(); });
    if (engine::ui::Text* t = nameText.Get(); t && item) t->SetText(item->Name());
    UpdateUI();
    UpdateTileDisplay(false);
    // Comes last because switching the toggle on runs SetIsSelected, which needs the listener, the
    // item and the painted state in place.
    if (item && item->IsUsed())
        if (engine::ui::Toggle* t = toggle.Get()) t->SetIsOn(true);
}

void ItemVisual::Start() {
    if (listening_) return;
    listening_ = true;
    unlockListener_ = Shop::itemUnlocked.Add([this](const ItemPtr& i, bool autoSelect) { OnItemUnlocked(i, autoSelect); });
}

// The listeners capture this, so each must be gone before the tile is; the unlock event belongs to
// Shop and outlives it.
void ItemVisual::OnDestroy() {
    if (listening_) Shop::itemUnlocked.Remove(unlockListener_);
    if (engine::ui::Toggle* t = toggle.Get()) t->onValueChanged.RemoveListener(toggleListener_);
    if (engine::ui::Button* b = BackupButton.Get()) b->onClick.RemoveListener(backupListener_);
    punch_.Kill();
}

void ItemVisual::UpdateUI() {
    if (!Item) return;
    const bool unlocked = Item->IsMaxedOut();
    if (engine::ui::Image* bg = backgroundImage.Get()) bg->color = color;
    if (engine::ui::Image* icon = collectibleIcon.Get()) {
        icon->sprite = unlocked || alwaysDisplayCollectibleIcon ? Item->Icon() : defaultSprite;
        // A locked skin shows as a silhouette.
        icon->color = unlocked ? engine::Color::White() : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    }
    // A locked tile cannot be toggled. With alwaysDisplayCollectibleIcon set, its taps go to
    // BackupButton instead, which is enabled only while the lock mark shows.
    if (engine::ui::Toggle* t = toggle.Get()) t->interactable = unlocked;
    const bool lockMark = alwaysDisplayCollectibleIcon && !unlocked;
    if (engine::GameObject* l = lockedImage.Get()) l->SetActive(lockMark);
    if (engine::ui::Button* b = BackupButton.Get()) b->interactable = lockMark;
    if (engine::ui::Text* q = quantity.Get()) {
        // The text's parent is hidden along with it, so that no empty frame stays behind; a text
        // without a parent is hidden itself.
        engine::GameObject* holder = q->transform()->parent() ? q->transform()->parent()->gameObject() : q->gameObject();
        // Progress shows only for items that need several steps: amount 1 of 3 reads "1/3", while
        // a maximum of 1 shows nothing.
        const bool shown = !unlocked && Item->MaxAmount() > 1.0;
        holder->SetActive(shown);
        if (shown) q->SetText(NumberText(Item->Amount()) + "/" + NumberText(Item->MaxAmount()));
    }
    UpdateStatus();
}

void ItemVisual::UpdateStatus() {
    engine::ui::Text* s = statusText.Get();
    if (!s || !Item) return;
    s->SetText(!Item->IsMaxedOut() ? kLockedText : (isSelected_ ? kInUseText : kOwnedText));
}

void ItemVisual::SetIsSelected(bool v) {
    if (!Item) return;
    // An unchanged value is still passed on to Shop, but without sound, vibration or repaint.
    if (v == isSelected_) {
        Shop::UpdateItemSelectionState(Item, isSelected_);
        return;
    }
    isSelected_ = v;
    // For a locked item the flag changes, but Shop is not told and nothing plays.
    if (Item->IsMaxedOut()) {
        if (SoundManager* sounds = engine::FindObjectOfType<SoundManager>()) sounds->PlaySound(SoundType::NormalButton, 5.0f);
        if (HapticManager* haptics = engine::FindObjectOfType<HapticManager>()) haptics->Vibrate(engine::HapticType::SoftImpact);
        Shop::UpdateItemSelectionState(Item, v);
    }
    engine::ui::Toggle* t = toggle.Get();
    UpdateTileDisplay(t && t->isOn);
}

void ItemVisual::UpdateTileDisplay(bool on) {
    const float s = on ? kSelectedScale : 1.0f;
    transform()->SetLocalScale({s, s, 1.0f});
    if (engine::GameObject* c = checkImg.Get()) c->SetActive(on);
    UpdateStatus();
}

void ItemVisual::OnItemUnlocked(const ItemPtr& item, bool autoSelect) {
    if (item == Item) {
        UpdateUI();
        // The event also arrives for progress short of a full unlock; that only plays the punch
        // and leaves the selection alone.
        if (!Item->IsMaxedOut()) {
            PlayAnimation();
        } else if (autoSelect) {
            if (engine::ui::Toggle* t = toggle.Get()) t->SetIsOn(true);
        }
        OrboManager::SendEvent("unlock", {{"unlock", std::to_string(Item->Id())}});
    } else if (autoSelect) {
        // Another item was unlocked and will be selected, so this tile gives up its own selection.
        if (engine::ui::Toggle* t = toggle.Get()) t->SetIsOn(false);
    }
}

void ItemVisual::OnUnCollectedButton() {
    if (ShopPreviewItem* preview = engine::FindObjectOfType<ShopPreviewItem>()) preview->ShowLockedItem(Item, true);
}

void ItemVisual::PlayAnimation() {
    engine::GameObject* target = shardAnimation.Get();
    if (!target || !isActiveAndEnabled()) return;
    // Ends a punch still running, so that two tweens never write the same scale.
    punch_.Kill();
    engine::Transform* t = target->transform();
    punch_ = engine::TweenPunch(
        engine::TweenSystem::CurrentRunner(), [t] { return t->localScale(); },
        [t](glm::vec3 s) { t->SetLocalScale(s); }, glm::vec3(0.2f), 0.4f);
}

}  // namespace drapa
