// StartPopupChoice: which popup the start screen offers between levels, first match wins: the
// offline gift whenever there is one; otherwise, only after a played level, the extra-balls offer
// at level numbers 3, 8, 13, ... and the free-skin offer at 5, 10, 15, ... when the shop has a
// pre-selected skin, each only when its video is ready. Pure, so every case is testable.
#pragma once

namespace drapa {

enum class StartPopup { None, OfflineGift, ExtraBalls, FreeSkin };

struct StartPopupInputs {
    int level = 1;
    long long offlineGift = 0;     // what CheckOfflineGift found
    bool levelPlayed = false;      // a level was started since the last check
    bool giftVideoReady = false;   // "gift_mfzs"
    bool skinVideoReady = false;   // "skin_mfzs"
    bool hasPreSelectedSkin = false;
};

inline StartPopup ChooseStartPopup(const StartPopupInputs& in) {
    if (in.offlineGift > 0) return StartPopup::OfflineGift;
    if (!in.levelPlayed) return StartPopup::None;
    if (in.level > 0 && (in.level + 2) % 5 == 0 && in.giftVideoReady) return StartPopup::ExtraBalls;
    if (in.hasPreSelectedSkin && in.level > 0 && in.level % 5 == 0 && in.skinVideoReady)
        return StartPopup::FreeSkin;
    return StartPopup::None;
}

}  // namespace drapa
