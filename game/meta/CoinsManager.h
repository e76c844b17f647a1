// CoinsManager: the wallet. Coins, diamonds and the diamonds of the level being played live in the
// preference store and are never cached: every read goes to the store, every write goes straight
// to it and is announced. The animated adds hand over to the currency bar (CoinsPanel), which
// credits when the icon lands.
//
// The level's diamonds reach the total through BankLevelDiamonds, which writes a promise of the new
// total before it touches either key, so a kill at any moment neither loses nor doubles a level's
// pay. Diamonds left unbanked by a killed or closed run are banked when the next run's wallet
// wakes; a lost level forfeits them; a won level banks what is left when it completes. Depends on
// ComponentSingleton, PreferenceStore, Event.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "core/ComponentSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "game/meta/CoinsPanel.h"

namespace drapa {

class CoinsManager : public ComponentSingleton<CoinsManager> {
public:
    static constexpr const char* kTypeName = "CoinsManager";
    // Review and test builds read this many diamonds until the first write.
    static constexpr int REVIEW_BUILD_DIAMONDS = 99999;
    // The total promised by a bank in progress; present only between its first and last write.
    static constexpr std::string_view BANK_KEY = "curLvDiamondsBank";

    std::string coinsKey = "Coins";
    std::string diamondsKey = "Diamonds";

    CoinsManager();

    static void Reflect(engine::TypeBuilder<CoinsManager>& b) {
        b.Field("coinsKey", &CoinsManager::coinsKey).Field("diamondsKey", &CoinsManager::diamondsKey);
    }

    // "curLv" + diamondsKey.
    std::string LevelDiamondsKey() const { return "curLv" + diamondsKey; }

    int Coins() const;
    void SetCoins(int value);
    int Diamonds() const;
    void SetDiamonds(int value);
    int curLvDiamonds() const;
    void SetCurLvDiamonds(int value);

    // Through the currency bar: the amount is credited when the icon lands (nothing without a bar).
    void AddCoinAnimated(const glm::vec3& fromWorldPosition, int amount);
    void AddCoinAnimated(int amount);
    void AddDiamondAnimated(const glm::vec3& fromWorldPosition, int amount);
    void AddDiamondAnimated(int amount);
    // Straight into the diamond total, with a punch of its counter (the total alone without a bar).
    void AddDiamondInstant(int amount);
    // False, and nothing changes, when the total is below `val`; otherwise one write of total - val.
    bool CostDiamonds(int val);

    // Moves the level's diamonds, `times` over, into the total and zeroes them; returns what was
    // added. Kill-safe (see the file comment). The win screen calls this (once, or with 3 after a
    // video) before it completes the level; a won level that completes with diamonds still unbanked
    // lands its icons in flight and banks them once.
    int BankLevelDiamonds(int times = 1);

    engine::Event<> OnCoinsChange;
    engine::Event<> OnDiamondsChange;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The currency bar of the scene, or null.
    CoinsPanel* Panel();

private:
    // Finishes a bank a kill interrupted, or banks what a previous run left in the level's diamonds.
    void RecoverLevelDiamonds();

    engine::ListenerId loseListener_ = 0;
    engine::ListenerId completeListener_ = 0;
    engine::Ref<CoinsPanel> panel_;
};

// a + b clamped to the 32-bit range: stored amounts never wrap.
int AddClamped(int a, long long b);

}  // namespace drapa
