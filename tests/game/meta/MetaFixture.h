// MetaFixture: the HUD's test world plus a wallet and a currency bar (WalletKit), haptics recorded,
// fresh build flags. Helpers step seconds of game time.
#pragma once

#include <gtest/gtest.h>

#include "game/flow/LevelManager.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/CoinsPanel.h"
#include "platform/OrboChannel.h"
#include "game/meta/MetaTypes.h"
#include "game/player/PlayerServices.h"
#include "tests/game/meta/WalletKit.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {

// Starts each test from reset channel overrides and player services, and lets it build a wallet
// and a coin panel only when it needs them. The haptic recorder is installed after the reset,
// which would otherwise discard it, and the destructor resets again because the recorder captures
// this fixture. The wallet's change events only raise counters, so a test can check how often it
// was notified.
class MetaFixture : public HudFixture {
protected:
    MetaFixture() {
        RegisterMetaTypes();
        OrboChannel::overrides = {};
        PlayerServices::Reset();
        PlayerServices::playHaptic = [this](const std::string& h) { haptics.push_back(h); };
    }
    ~MetaFixture() override {
        OrboChannel::overrides = {};
        PlayerServices::Reset();
    }

    void Seconds(float s) { tw.Step(FramesFor(s)); }

    CoinsManager* MakeWallet() {
        wallet = engine::GameObject::Create("Wallet")->AddComponent<CoinsManager>();
        wallet->OnCoinsChange.Add([this] { ++coinEvents; });
        wallet->OnDiamondsChange.Add([this] { ++diamondEvents; });
        return wallet;
    }
    CoinsPanel* MakePanel() {
        panel = walletkit::BuildCoinsPanel(tw.world(), canvasRect);
        // One frame passes before the caller gets the panel.
        tw.Step();
        return panel;
    }
    // The unusual default lets a test tell a key that was never written from a stored 0.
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
