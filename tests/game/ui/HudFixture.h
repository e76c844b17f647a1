// HudFixture: a test world for the HUD: tweens and the UI in the frame loop, a 540 x 960 screen
// whose canvas scale is 1, a main camera 10 units behind the origin looking down +Z, an in-memory preference
// store and fresh singletons. Helpers build text elements and text pop-up templates.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/FeedbackTypes.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/motion/TweenSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/ui/HudTypes.h"
#include "game/ui/TextPopUp.h"
#include "testkit/TestWorld.h"

namespace drapa {

class HudFixture : public ::testing::Test {
protected:
    HudFixture() : ui(tw.world()) {
        engine::ui::RegisterUITypes();
        engine::RegisterRenderTypes();
        RegisterFeedbackTypes();
        RegisterHudTypes();
        SingletonRegistry::ResetAll();
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        tw.loop().AddSystem(&tweens);
        engine::Screen::SetSize(540, 960);
        ui.SetScreenSize({540.0f, 960.0f});
        tw.loop().AddSystem(&ui);
        canvasRect = engine::ui::RectTransform::Create("Canvas");
        canvas = canvasRect->gameObject()->AddComponent<engine::ui::Canvas>();
        canvas->referenceResolution = {540.0f, 960.0f};
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<engine::Camera>();
    }
    ~HudFixture() override {
        tw.loop().RemoveSystem(&ui);
        tw.loop().RemoveSystem(&tweens);
        SingletonRegistry::ResetAll();
        engine::PreferenceStore::ReplaceGlobal(nullptr);
    }
    // Where pop-up templates sit in their container, so "not positioned" can be told from the centre.
    static constexpr glm::vec2 kTemplatePlace{13.0f, -7.0f};
    static int FramesFor(float seconds) { return int(seconds / testkit::TestWorld::kFrame + 0.5f); }

    // A full-screen element under `parent` (the canvas by default).
    engine::ui::RectTransform* Stretch(const std::string& name, engine::ui::RectTransform* parent = nullptr) {
        auto* rt = engine::ui::RectTransform::Create(name, parent ? parent : canvasRect);
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {1.0f, 1.0f};
        rt->sizeDelta = {0.0f, 0.0f};
        return rt;
    }
    engine::ui::Text* Label(const std::string& name, engine::ui::RectTransform* parent = nullptr) {
        auto* rt = engine::ui::RectTransform::Create(name, parent ? parent : canvasRect);
        return rt->gameObject()->AddComponent<engine::ui::Text>();
    }
    // A screen-space pop-up template: a centred text of the given colour.
    TextPopUp* PopUpTemplate(const std::string& name, engine::Color color = engine::Color::White()) {
        engine::GameObject* t = tw.world().CreateTemplate(name);
        auto* rt = t->AddComponent<engine::ui::RectTransform>();
        rt->sizeDelta = {200.0f, 60.0f};
        rt->anchoredPosition = kTemplatePlace;
        auto* text = t->AddComponent<engine::ui::Text>();
        text->color = color;
        auto* popUp = t->AddComponent<TextPopUp>();
        popUp->settings.UpDistance = 100.0f;
        return popUp;
    }

    // The tweens outlive the world, as in the game: components stop their tweens while it goes.
    engine::TweenSystem tweens;
    testkit::TestWorld tw;
    engine::ui::UISystem ui;
    engine::ui::RectTransform* canvasRect = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace drapa
