// UpgradeManager: the two permanent upgrades (more starting balls, more offline diamonds), their
// stored levels and costs, and the offline gift: the time is written every 10 s of game time while
// the game runs, and the first look at the start screen in a run turns the minutes since then into
// diamonds, (offline level + 1) a minute, at most 2000.
//
// Money stays the player's across a kill: a gift is collected behind a promise of the new total that
// also stands for "this time away is paid", and a purchase behind a promise of the new level, so a
// kill between the writes neither pays a gift twice nor takes diamonds for nothing. Awake finishes
// whatever a killed run left half done. Stored levels outside [1, maximum] are read as the nearest
// bound. Depends on SimpleSingleton, CoinsManager, LevelController, OrboManager, PreferenceStore.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "core/SimpleSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Routine.h"
#include "game/meta/UpgradeType.h"

namespace drapa {

class UpgradeManager : public SimpleSingleton<UpgradeManager> {
public:
    static constexpr const char* kTypeName = "UpgradeManager";
    static constexpr const char* ballKey = "BALLUPGRADEKEY";
    static constexpr const char* offlineKey = "OFFLINEUPGRADEKEY";
    static constexpr const char* offlineTimeKey = "OFFLINETIMEKEY";
    // Promises of a collect or a purchase in progress; present only between their first and last write.
    static constexpr const char* GIFT_BANK_KEY = "OFFLINEGIFTBANK";
    static constexpr const char* PURCHASE_KEY = "UPGRADEPURCHASE";
    static constexpr int BALL_MAX_LV = 100;
    static constexpr int OFFLINE_MAX_LV = 50;
    static constexpr int MIN_GIFT_MINUTES = 5;
    static constexpr int MAX_OFFLINE_GIFT = 2000;
    static constexpr float ONLINE_TIME_INTERVAL = 10.0f;

    // Raised after a ball upgrade (nothing in the game sets it).
    std::function<void()> AddBallAct;
    // Set by the first offline check of the run.
    bool checkOffline = false;
    // Offer the gift by itself when the first level of the run is ready to start. Off where a start
    // screen asks CheckOfflineGift and opens the popup itself.
    bool offerGiftWhenFirstLevelReady = true;

    // The wall clock, seconds since the epoch; tests set it. Empty: the system clock.
    static inline std::function<std::time_t()> clock;
    static std::time_t Now();

    static void Reflect(engine::TypeBuilder<UpgradeManager>& b) {
        b.Field("offerGiftWhenFirstLevelReady", &UpgradeManager::offerGiftWhenFirstLevelReady);
    }

    int ballLv() const { return GetCurLv(UpgradeType::ball); }
    int offlineLv() const { return GetCurLv(UpgradeType::offline); }
    int GetCurLv(UpgradeType type) const;
    int GetCurLvCost(UpgradeType type) const;
    static int GetMaxLv(UpgradeType type);
    // The rewarded-video position that buys a level of `type`.
    static std::string VideoPosition(UpgradeType type);
    int GetPerMinOfflineGift() const { return offlineLv() + 1; }

    // Raises the level by `val` (the ball upgrade also adds one ball to the drapa now in the level)
    // and sends the analytics event "upgrade".
    void AddLv(UpgradeType type, int val);
    // Spends `cost` and then runs `onBought` (which raises the level) behind a purchase promise; false,
    // and nothing changes, when the diamonds do not reach.
    bool BuyWithDiamonds(UpgradeType type, int cost, const std::function<void()>& onBought);

    // The gift in diamonds for the time away, or 0; only the first call of a run can give one.
    int CheckOfflineGift();
    // Adds `diamonds` and restarts the time writer, as one promise (see the file comment).
    void CollectOfflineGift(int diamonds);
    // (Re)starts the 10-second time writer.
    void StartLoppOnlineTime();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine OnlineTimeLoop();
    void WriteOnlineTime();
    void RecoverInterrupted();
    void SetStoredLv(UpgradeType type, int level);
    static const char* KeyOf(UpgradeType type);

    engine::ListenerId generatedListener_ = 0;
    bool offeredThisRun_ = false;
};

}  // namespace drapa
