// MetaFixture: the HUD's test world plus a wallet and a currency bar built in code: a full-screen
// panel with a coin counter at the top left and the two diamond counters at the top right, and
// icon templates that fly to them. Helpers step seconds of game time.
#pragma once

#include <gtest/gtest.h>

#include "game/flow/LevelManager.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/CoinsPanel.h"
#include "game/meta/EconomyServices.h"
#include "game/meta/MetaTypes.h"
#include "game/player/PlayerServices.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {

class MetaFixture : public HudFixture {
protected:
    MetaFixture() {
        RegisterMetaTypes();
        EconomyServices::Reset();
        PlayerServices::Reset();
        PlayerServices::playHaptic = [this](const std::string& h) { haptics.push_back(h); };
    }
    ~MetaFixture() override {
        EconomyServices::Reset();
        PlayerServices::Reset();
    }

    void Seconds(float s) { tw.Step(FramesFor(s)); }

    CoinsManager* MakeWallet() {
        wallet = engine::GameObject::Create("Wallet")->AddComponent<CoinsManager>();
        wallet->OnCoinsChange.Add([this] { ++coinEvents; });
        wallet->OnDiamondsChange.Add([this] { ++diamondEvents; });
        return wallet;
    }
    engine::ui::RectTransform* Counter(const std::string& name, glm::vec2 anchor, engine::ui::RectTransform* parent) {
        auto* rt = engine::ui::RectTransform::Create(name, parent);
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = {100.0f, 40.0f};
        rt->anchoredPosition = {anchor.x < 0.5f ? 60.0f : -60.0f, -30.0f};
        return rt;
    }
    engine::GameObject* IconTemplate(const std::string& name) {
        engine::GameObject* t = tw.world().CreateTemplate(name);
        auto* rt = t->AddComponent<engine::ui::RectTransform>();
        rt->sizeDelta = {30.0f, 30.0f};
        return t;
    }
    CoinsPanel* MakePanel() {
        auto* rt = Stretch("CoinsPanel");
        rt->gameObject()->SetActive(false);
        panel = rt->gameObject()->AddComponent<CoinsPanel>();
        panel->animation = engine::ui::PanelAnimation::None;
        panel->CoinsParent = Counter("Coins", {0.0f, 1.0f}, rt);
        panel->CoinsText = Label("CoinsText", panel->CoinsParent.Get());
        panel->DiamondsParent = Counter("Diamonds", {1.0f, 1.0f}, rt);
        panel->DiamondsText = Label("DiamondsText", panel->DiamondsParent.Get());
        panel->curDiamponsParent = Counter("LevelDiamonds", {1.0f, 1.0f}, rt);
        panel->curDiamponsText = Label("LevelDiamondsText", panel->curDiamponsParent.Get());
        panel->CoinTemplate = IconTemplate("CoinIcon");
        panel->DiamondTemplate = IconTemplate("DiamondIcon");
        rt->gameObject()->SetActive(true);
        tw.Step();
        return panel;
    }
    int Stored(std::string_view key, int otherwise = -12345) {
        return engine::PreferenceStore::Global().GetInt(key, otherwise);
    }

    CoinsManager* wallet = nullptr;
    CoinsPanel* panel = nullptr;
    int coinEvents = 0;
    int diamondEvents = 0;
    std::vector<std::string> haptics;
};

}  // namespace drapa
