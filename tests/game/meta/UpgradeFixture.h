// UpgradeFixture: the publisher's desktop host with an ad policy (PlatformFixture), a wallet with
// its currency bar, the upgrade manager on a wall clock the test sets, and helpers that build an
// upgrade button or the offline popup in code.
#pragma once

#include <ctime>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/runtime/PreferenceStore.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/LocalTimeText.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/OfflinePanel.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/UpgradeObj.h"
#include "game/player/PlayerServices.h"
#include "platform/OrboGameEvent.h"
#include "tests/game/meta/WalletKit.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {

class UpgradeFixture : public PlatformFixture {
protected:
    // A fixed moment (local 2026-12-24 12:00:00 wherever the test runs).
    static std::time_t Noon() {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 11;
        t.tm_mday = 24;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return std::mktime(&t);
    }

    explicit UpgradeFixture(host::AdPolicy policy = PolicyOf(1.0, 0.0, 2.0f))
        : PlatformFixture(std::move(policy)) {
        RegisterMetaTypes();
        OrboGameEvent::Reset();
        PlayerServices::Reset();
        now = Noon();
        UpgradeManager::clock = [this] { return now; };
        wallet = engine::GameObject::Create("Wallet")->AddComponent<CoinsManager>();
        panel = walletkit::BuildCoinsPanel(tw.world(), canvasRect);
        manager = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
        tw.Step();
    }
    ~UpgradeFixture() override {
        UpgradeManager::clock = {};
        OrboGameEvent::Reset();
        PlayerServices::Reset();
    }

    engine::PreferenceStore& Store() { return engine::PreferenceStore::Global(); }

    // A button with every part present, built inactive and then shown as a start screen shows it.
    UpgradeObj* MakeButton(UpgradeType type) {
        auto* rt = engine::ui::RectTransform::Create("Upgrade", canvasRect);
        rt->sizeDelta = {200.0f, 150.0f};
        rt->gameObject()->SetActive(false);
        auto* b = rt->gameObject()->AddComponent<UpgradeObj>();
        b->_Type = type;
        b->lvText = Label("Level", rt);
        b->diamondCostText = Label("Cost", rt);
        auto part = [&](const char* name) {
            auto* p = engine::ui::RectTransform::Create(name, rt);
            p->anchoredPosition = {0.0f, 40.0f};
            return p->gameObject();
        };
        b->arrow = part("Arrow");
        b->diamondObj = part("Diamond");
        b->videoobj = part("Video");
        b->maxLvObj = part("Max");
        rt->gameObject()->SetActive(true);
        return b;
    }

    OfflinePanel* MakeOfflinePanel() {
        auto* rt = Stretch("Offline");
        rt->gameObject()->SetActive(false);
        auto* p = rt->gameObject()->AddComponent<OfflinePanel>();
        p->countTxt = Label("Count", rt);
        p->videoBtn = engine::ui::RectTransform::Create("Video", rt)->gameObject();
        p->norBtn = engine::ui::RectTransform::Create("Normal", rt)->gameObject();
        return p;
    }

    void StoreLastSeen(long long secondsAgo) {
        Store().SetString(UpgradeManager::offlineTimeKey, FormatLocalTime(now - secondsAgo));
    }

    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

    std::time_t now = 0;
    CoinsManager* wallet = nullptr;
    CoinsPanel* panel = nullptr;
    UpgradeManager* manager = nullptr;
};

}  // namespace drapa
