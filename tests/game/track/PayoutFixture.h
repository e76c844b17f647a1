// PayoutFixture: the track fixture plus what the finishes pay into: tweens and the UI in the frame
// loop, a 540 x 960 canvas, a main camera, a wallet and its currency bar, and a ball taken from a
// playing drapa. Depends on the track fixture and the wallet kit.
#pragma once

#include "engine/motion/TweenSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/MetaTypes.h"
#include "tests/game/meta/WalletKit.h"
#include "tests/game/track/TrackFixture.h"

namespace drapa {

class PayoutFixture : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        engine::ui::RegisterUITypes();
        engine::RegisterRenderTypes();
        RegisterMetaTypes();
        test_.loop().AddSystem(&tweens_);
        engine::Screen::SetSize(540, 960);
        ui_.SetScreenSize({540.0f, 960.0f});
        test_.loop().AddSystem(&ui_);
        auto* canvasRect = engine::ui::RectTransform::Create("Canvas");
        canvasRect->gameObject()->AddComponent<engine::ui::Canvas>()->referenceResolution = {540.0f, 960.0f};
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 10.0f, -20.0f});
        cam->AddComponent<engine::Camera>();
        wallet = engine::GameObject::Create("Wallet")->AddComponent<CoinsManager>();
        panel = walletkit::BuildCoinsPanel(test_.world(), canvasRect);
        PlayerServices::playSound = [this](const std::string& s, float) { sounds.push_back(s); };
        PlayerServices::showText = [this](const std::string& t, const glm::vec3&) { texts.push_back(t); };
    }
    void TearDown() override {
        test_.loop().RemoveSystem(&ui_);
        test_.loop().RemoveSystem(&tweens_);
        TrackFixture::TearDown();
    }
    void Seconds(float s) { test_.Step(int(s / testkit::TestWorld::kFrame + 0.5f)); }

    engine::TweenSystem tweens_;
    engine::ui::UISystem ui_{test_.world()};
    CoinsManager* wallet = nullptr;
    CoinsPanel* panel = nullptr;
    std::vector<std::string> sounds;
    std::vector<std::string> texts;
};

}  // namespace drapa
