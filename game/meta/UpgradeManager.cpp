// UpgradeManager: levels, costs, purchases and the offline gift.
#include "game/meta/UpgradeManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/PreferenceStore.h"
#include "game/flow/LevelManager.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/LocalTimeText.h"
#include "game/meta/OfflinePanel.h"
#include "game/player/DrapaBehaviour.h"
#include "platform/OrboEvent.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

namespace {
// Keeps upgrade levels, the last-seen time and unfinished payments in the preference store, and
// moves diamonds through CoinsManager. OnEnable can wait for the first level that is ready to play
// and offer the gift there. CheckOfflineGift starts the time writer itself when there is no gift;
// otherwise CollectOfflineGift starts it after paying. A gift or purchase writes its promise key
// first and deletes it last, and Awake finishes whatever a key left behind describes, so that
// order must hold.
engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Global();
}

// A purchase promise packs the type and the level it raises to into one stored number.
constexpr int PURCHASE_TYPE_STRIDE = 1000;
}  // namespace

std::time_t UpgradeManager::Now() {
    return clock ? clock() : std::time(nullptr);
}

const char* UpgradeManager::KeyOf(UpgradeType type) {
    switch (type) {
        case UpgradeType::ball:
            return ballKey;
        case UpgradeType::offline:
            return offlineKey;
    }
    return nullptr;
}

int UpgradeManager::GetMaxLv(UpgradeType type) {
    switch (type) {
        case UpgradeType::ball:
            return BALL_MAX_LV;
        case UpgradeType::offline:
            return OFFLINE_MAX_LV;
    }
    return 0;
}

std::string UpgradeManager::VideoPosition(UpgradeType type) {
    switch (type) {
        case UpgradeType::ball:
            return OrboVideoStr::level_up_mfzs;
        case UpgradeType::offline:
            return OrboVideoStr::out_mfzs;
    }
    return {};
}

int UpgradeManager::GetCurLv(UpgradeType type) const {
    const char* key = KeyOf(type);
    if (!key) return 0;
    // A damaged store must not make a cost overflow or an upgrade go below its first level.
    return std::clamp(Store().GetInt(key, 1), 1, GetMaxLv(type));
}

int UpgradeManager::GetCurLvCost(UpgradeType type) const {
    const int level = GetCurLv(type);
    switch (type) {
        case UpgradeType::ball:
            return level * 100;
        case UpgradeType::offline:
            // Level 1 costs 100, level 2 costs 300, level 3 costs 500: each level adds 200.
            return level * 200 - 100;
    }
    return 0;
}

void UpgradeManager::SetStoredLv(UpgradeType type, int level) {
    if (const char* key = KeyOf(type)) Store().SetInt(key, level);
}

void UpgradeManager::AddLv(UpgradeType type, int val) {
    if (!KeyOf(type)) return;
    // Summed in 64 bits so a large val cannot overflow before the cut to INT_MAX. The upgrade's
    // own maximum is applied on reading, by GetCurLv.
    const int level = std::min<long long>(static_cast<long long>(GetCurLv(type)) + val, INT_MAX);
    SetStoredLv(type, level);
    if (type == UpgradeType::ball) {
        if (AddBallAct) AddBallAct();
        // The purchase shows at once on the drapa now in the level.
        if (DrapaBehaviour* drapa = DrapaBehaviour::Current()) drapa->AddBalls(1);
    }
    OrboManager::SendEvent(OrboEvent::upgrade, {{"number", std::to_string(level)}});
}

bool UpgradeManager::BuyWithDiamonds(UpgradeType type, int cost, const std::function<void()>& onBought) {
    if (!KeyOf(type)) return false;
    const int newLevel = GetCurLv(type) + 1;
    // A type whose value is 1, raised to level 7, is stored as 1007. Both maximum levels are below
    // 1000, so the level cannot spill into the type.
    Store().SetInt(PURCHASE_KEY, static_cast<int>(type) * PURCHASE_TYPE_STRIDE + newLevel);
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet || !wallet->CostDiamonds(cost)) {
        // The payment was refused, so the promise goes too; left behind, it would make the next
        // Awake raise a level nobody paid for.
        Store().DeleteKey(PURCHASE_KEY);
        return false;
    }
    if (onBought) onBought();
    // Covers an empty onBought or one that did not raise the level. The comparison keeps a level
    // that onBought already raised from being written again or lowered.
    if (Store().GetInt(KeyOf(type), 1) < newLevel) SetStoredLv(type, newLevel);
    Store().DeleteKey(PURCHASE_KEY);
    return true;
}

int UpgradeManager::CheckOfflineGift() {
    if (checkOffline) return 0;
    // Set before looking, so a later call returns 0 whatever this one finds.
    checkOffline = true;
    const std::string stored = Store().GetString(offlineTimeKey);
    if (const auto then = ParseLocalTime(stored)) {
        // Whole minutes, cut toward zero: a clock set backwards gives none.
        const long long minutes = static_cast<long long>(Now() - *then) / 60;
        // At offline level 3, 12 minutes give 12 * 4 = 48 diamonds; 4 minutes give none. This
        // return does not start the time writer, so the old time stays stored until the gift is
        // collected and a restart before that can still offer it.
        if (minutes >= MIN_GIFT_MINUTES)
            return static_cast<int>(std::min<long long>(minutes * GetPerMinOfflineGift(), MAX_OFFLINE_GIFT));
    } else if (!stored.empty()) {
        engine::Log::Warning("UpgradeManager: the stored last-seen time \"" + stored.substr(0, 40) +
                             "\" is not a time; no offline gift");
    }
    StartLoppOnlineTime();
    return 0;
}

void UpgradeManager::CollectOfflineGift(int diamonds) {
    CoinsManager* wallet = CoinsManager::Instance();
    if (wallet && diamonds > 0) {
        // The promise holds the new total, not the amount to add, so replaying it sets the same
        // total again instead of paying twice.
        const int target = AddClamped(wallet->Diamonds(), diamonds);
        // The promise stands for both writes below: a restart pays it once and marks the time as paid.
        Store().SetInt(GIFT_BANK_KEY, target);
        WriteOnlineTime();
        // Adds the difference to the target rather than the raw gift, so the wallet lands on the
        // promised total even when AddClamped cut the sum.
        wallet->AddDiamondInstant(target - wallet->Diamonds());
        Store().DeleteKey(GIFT_BANK_KEY);
    }
    // Reached even when nothing was paid, so the last-seen time starts moving again either way.
    StartLoppOnlineTime();
}

void UpgradeManager::StartLoppOnlineTime() {
    // Two writers must not run side by side. This ends every coroutine of this component, so one
    // added here later would stop as well.
    StopAllCoroutines();
    if (!gameObject()->activeInHierarchy()) {
        // No loop is started on an inactive object, but the time is still stamped once.
        WriteOnlineTime();
        return;
    }
    StartCoroutine(OnlineTimeLoop());
}

void UpgradeManager::WriteOnlineTime() {
    Store().SetString(offlineTimeKey, FormatLocalTime(Now()));
}

engine::Routine UpgradeManager::OnlineTimeLoop() {
    for (;;) {
        WriteOnlineTime();
        co_await engine::WaitForSeconds{ONLINE_TIME_INTERVAL};
    }
}

void UpgradeManager::RecoverInterrupted() {
    if (Store().HasKey(GIFT_BANK_KEY)) {
        const int target = Store().GetInt(GIFT_BANK_KEY, 0);
        engine::Log::Info("UpgradeManager: finishing an interrupted offline gift, diamonds " +
                          std::to_string(target));
        // Same order as in CollectOfflineGift: the time is marked as paid while the promise still
        // stands, so a kill here only repeats these steps.
        WriteOnlineTime();
        if (CoinsManager* wallet = CoinsManager::Instance()) {
            wallet->SetDiamonds(target);
        } else {
            // With no wallet in the scene the total goes straight into the store.
            Store().SetInt("Diamonds", target);
        }
        Store().DeleteKey(GIFT_BANK_KEY);
    }
    if (Store().HasKey(PURCHASE_KEY)) {
        const int packed = Store().GetInt(PURCHASE_KEY, 0);
        const auto type = static_cast<UpgradeType>(packed / PURCHASE_TYPE_STRIDE);
        const int level = packed % PURCHASE_TYPE_STRIDE;
        // 1007 unpacks to type 1 and level 7. An unknown type or a level outside the range is
        // dropped with the key, and a level already reached is left alone, so replaying a finished
        // purchase changes nothing.
        if (KeyOf(type) && level >= 1 && level <= GetMaxLv(type) && Store().GetInt(KeyOf(type), 1) < level) {
            engine::Log::Info("UpgradeManager: finishing an interrupted purchase, level " +
                              std::to_string(level));
            SetStoredLv(type, level);
        }
        Store().DeleteKey(PURCHASE_KEY);
    }
}

void UpgradeManager::Awake() {
    SimpleSingleton<UpgradeManager>::Awake();
    // Only the instance that holds the singleton replays promises; a duplicate must not touch the
    // store.
    if (Instance() == this) RecoverInterrupted();
}

void UpgradeManager::OnEnable() {
    if (!offerGiftWhenFirstLevelReady || offeredThisRun_) return;
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    engine::Ref<UpgradeManager> self(this);
    generatedListener_ = lm->OnLevelGenerated.Add(
        [self] {
            UpgradeManager* m = self.Get();
            LevelManager* levels = LevelManager::Instance();
            if (!m || m->offeredThisRun_ || !levels || !levels->IsNotPlaying()) return;
            // Set before the offer and kept across disable and enable, so later levels do not
            // offer again.
            m->offeredThisRun_ = true;
            OfflinePanel::OfferGift();
        },
        [self] { return bool(self); });
}

void UpgradeManager::OnDisable() {
    if (generatedListener_) {
        if (LevelManager* lm = LevelManager::Instance()) lm->OnLevelGenerated.Remove(generatedListener_);
        generatedListener_ = 0;
    }
}

}  // namespace drapa
