// CoinsManager: stored amounts, spending, banking and the hand-over to the currency bar.
#include "game/meta/CoinsManager.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/runtime/PreferenceStore.h"
#include "game/flow/LevelManager.h"
#include "game/meta/CoinsPanel.h"
#include "platform/OrboChannel.h"

namespace drapa {

namespace {
engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Global();
}

// Falls back to the world origin when there is no main camera, so an animated add without a
// position still has somewhere to start.
glm::vec3 MainCameraPosition() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform()->position() : glm::vec3(0.0f);
}
}  // namespace

// Sums in 64 bits so the range test sees the true value: INT_MAX plus 1 is 2147483648 here and
// comes back as 2147483647.
int AddClamped(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

CoinsManager::CoinsManager() {
    OnCoinsChange.Add([] {});
    OnDiamondsChange.Add([] {});
}

void CoinsManager::Awake() {
    ComponentSingleton<CoinsManager>::Awake();
    // Checked after the base Awake, so a wallet that is not the current instance leaves the stored
    // amounts alone.
    if (ComponentSingleton<CoinsManager>::Instance() == this) RecoverLevelDiamonds();
}

void CoinsManager::OnEnable() {
    // A lost level forfeits what it collected; clearing it now keeps the next run from banking it.
    if (LevelManager* lm = LevelManager::Instance()) {
        // The listeners hold a Ref and look the wallet up on each call instead of capturing
        // `this`, which could dangle.
        engine::Ref<CoinsManager> self(this);
        loseListener_ = lm->OnLevelLose.Add(
            [self] {
                if (CoinsManager* m = self.Get()) m->SetCurLvDiamonds(0);
            },
            [self] { return bool(self); });
        // Whatever a won level earned and nobody banked (no win screen, or icons that landed after
        // it opened) is banked as the level completes, before the next start zeroes it.
        completeListener_ = lm->OnLevelComplete.Add(
            [self] {
                CoinsManager* m = self.Get();
                LevelManager* levels = LevelManager::Instance();
                if (!m || !levels || !levels->IsWon()) return;
                // Has to come before the bank: landing adds to the stored level amount. With 5
                // stored and 2 in flight, 7 are banked. If the win screen has already banked and
                // nothing is in flight, the amount is 0 and nothing is paid twice.
                if (CoinsPanel* panel = m->Panel()) panel->LandAllNow();
                m->BankLevelDiamonds(1);
            },
            [self] { return bool(self); });
    }
}

void CoinsManager::OnDisable() {
    if (LevelManager* lm = LevelManager::Instance()) {
        if (loseListener_) lm->OnLevelLose.Remove(loseListener_);
        if (completeListener_) lm->OnLevelComplete.Remove(completeListener_);
    }
    // Zero means not registered, so a second disable removes nothing.
    loseListener_ = completeListener_ = 0;
}

int CoinsManager::Coins() const {
    return Store().GetInt(coinsKey, 0);
}

void CoinsManager::SetCoins(int value) {
    Store().SetInt(coinsKey, value);
    OnCoinsChange.Fire();
}

int CoinsManager::Diamonds() const {
    // The default applies only while the key is absent and is not written back. Spending 100 from
    // an unset 99999 stores 99899.
    return Store().GetInt(diamondsKey,
                          (OrboChannel::IsPingCe() || OrboChannel::IsTest()) ? REVIEW_BUILD_DIAMONDS : 0);
}

void CoinsManager::SetDiamonds(int value) {
    Store().SetInt(diamondsKey, value);
    OnDiamondsChange.Fire();
}

int CoinsManager::curLvDiamonds() const {
    return Store().GetInt(LevelDiamondsKey(), 0);
}

void CoinsManager::SetCurLvDiamonds(int value) {
    Store().SetInt(LevelDiamondsKey(), value);
    // Shares the event of the diamond total, so a listener cannot tell which of the two changed
    // and has to read both.
    OnDiamondsChange.Fire();
}

CoinsPanel* CoinsManager::Panel() {
    // Searched for on first use and again whenever the Ref is empty.
    if (!panel_) panel_ = engine::FindObjectOfType<CoinsPanel>();
    return panel_.Get();
}

void CoinsManager::AddCoinAnimated(const glm::vec3& fromWorldPosition, int amount) {
    if (CoinsPanel* panel = Panel()) panel->AddCoin(fromWorldPosition, amount);
}

void CoinsManager::AddCoinAnimated(int amount) {
    AddCoinAnimated(MainCameraPosition(), amount);
}

void CoinsManager::AddDiamondAnimated(const glm::vec3& fromWorldPosition, int amount) {
    if (CoinsPanel* panel = Panel()) panel->AddDiamond(fromWorldPosition, amount);
}

void CoinsManager::AddDiamondAnimated(int amount) {
    AddDiamondAnimated(MainCameraPosition(), amount);
}

void CoinsManager::AddDiamondInstant(int amount) {
    if (CoinsPanel* panel = Panel()) {
        // The bar makes the same clamped addition itself, so exactly one branch credits.
        panel->AddDiamondInstant(amount);
    } else {
        SetDiamonds(AddClamped(Diamonds(), amount));
    }
}

bool CoinsManager::CostDiamonds(int val) {
    const int total = Diamonds();
    if (total < val) return false;
    // Widened before the negation, because negating INT_MIN as an int would overflow.
    SetDiamonds(AddClamped(total, -static_cast<long long>(val)));
    return true;
}

int CoinsManager::BankLevelDiamonds(int times) {
    const int level = curLvDiamonds();
    if (level <= 0 || times <= 0) {
        // Nothing payable still clears the level: 5 diamonds with `times` 0 become 0 and the total
        // stays.
        if (level != 0) SetCurLvDiamonds(0);
        return 0;
    }
    const int before = Diamonds();
    const int target = AddClamped(before, static_cast<long long>(level) * times);
    // The promise first: from here on a restart completes this bank instead of repeating it.
    Store().SetInt(BANK_KEY, target);
    // With total 100, level 5 and `times` 3 the promise is 115. A stop after this write leaves
    // 115, 5 and the promise, and recovery writes 115 again rather than adding. The promise must
    // go last: deleted before the level is zeroed, it would let recovery bank the 5 once more.
    SetDiamonds(target);
    SetCurLvDiamonds(0);
    Store().DeleteKey(BANK_KEY);
    // Less than level times `times` when the total hit the clamp.
    return target - before;
}

void CoinsManager::RecoverLevelDiamonds() {
    if (Store().HasKey(BANK_KEY)) {
        // The promise is an absolute total, not an increment, so finishing the same bank
        // repeatedly gives the same result.
        const int target = Store().GetInt(BANK_KEY, Diamonds());
        engine::Log::Info("CoinsManager: finishing an interrupted bank, diamonds " + std::to_string(target));
        SetDiamonds(target);
        SetCurLvDiamonds(0);
        Store().DeleteKey(BANK_KEY);
        return;
    }
    const int left = curLvDiamonds();
    if (left > 0) {
        engine::Log::Info("CoinsManager: banking " + std::to_string(left) +
                          " diamonds a previous run earned");
        BankLevelDiamonds(1);
    }
}

}  // namespace drapa
