// StartOfferLinks: what the start screen's between-level popups need from the economy and the shop,
// wired by them when they start: the offline gift (how much is waiting, and its popup) and the
// shop's pre-selected skin of page 0 (its name and preview, unlocking and wearing it). Unwired,
// there is no gift and no pre-selected skin, so those popups never open. Cleared with the
// singletons, so nothing wired by a destroyed scene is ever called.
// Depends on GameObject and SingletonRegistry.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/SingletonRegistry.h"

namespace engine {
class GameObject;
}

namespace drapa {

struct PreSelectedSkin {
    std::string name;                            // what the popup's title says
    engine::GameObject* previewTemplate = nullptr;  // copied under the popup's preview, or none
};

struct OfflineGiftLink {
    // CheckOfflineGift: the gift now waiting (non-zero at most once per run).
    static inline std::function<long long()> CheckOfflineGift;
    // OfflinePanel.ShowPanel(gift), and hiding it again.
    static inline std::function<void(long long)> ShowPanel;
    static inline std::function<void()> HidePanel;
    // The popup is on screen (a touch then is the popup's, not a start).
    static inline std::function<bool()> IsPanelShown;

    static long long Check() { return CheckOfflineGift ? CheckOfflineGift() : 0; }
    static bool Shown() { return IsPanelShown && IsPanelShown(); }
    static void Reset() {
        CheckOfflineGift = {};
        ShowPanel = {};
        HidePanel = {};
        IsPanelShown = {};
    }
};

struct FreeSkinLink {
    // GetPreSelectedItem(page 0).
    static inline std::function<std::optional<PreSelectedSkin>()> GetPreSelected;
    // ShowLockedItem(item, hidden false) on the preview copy's component.
    static inline std::function<void(engine::GameObject* previewCopy)> ShowPreview;
    // UnlockPreSelectedItem(0, autoSelect true), then SelectItem(item): the player wears it.
    // False when there was nothing to unlock.
    static inline std::function<bool()> UnlockAndWear;

    static std::optional<PreSelectedSkin> PreSelected() {
        return GetPreSelected ? GetPreSelected() : std::nullopt;
    }
    static void Reset() {
        GetPreSelected = {};
        ShowPreview = {};
        UnlockAndWear = {};
    }
};

// Registers both resets with the singletons (idempotent).
inline void RegisterStartOfferLinkResets() {
    RegisterSingletonReset<OfflineGiftLink>(&OfflineGiftLink::Reset);
    RegisterSingletonReset<FreeSkinLink>(&FreeSkinLink::Reset);
}

}  // namespace drapa
