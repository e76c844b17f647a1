// UiFixture: a test world with the UI system in its frame loop, a 1080 x 1920 screen (canvas
// scale 1, so canvas units are pixels) and helpers to build elements and to press, drag and
// release the pointer through the real event routing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "testkit/TestWorld.h"

namespace uitest {

using engine::ui::RectTransform;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : ui(tw.world()) {
        engine::ui::RegisterUITypes();
        ui.SetScreenSize({1080.0f, 1920.0f});
        tw.loop().AddSystem(&ui);
        canvasRect = RectTransform::Create("Canvas");
        canvas = canvasRect->gameObject()->AddComponent<engine::ui::Canvas>();
    }
    ~UiFixture() override { tw.loop().RemoveSystem(&ui); }

    // An element at a fixed place: bottom-left corner (from the parent's) and size, canvas units, y up.
    RectTransform* Box(const std::string& name, glm::vec2 min, glm::vec2 size,
                       RectTransform* parent = nullptr) {
        RectTransform* rt = RectTransform::Create(name, parent ? parent : canvasRect);
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition = min;  // from the parent's bottom-left corner
        rt->sizeDelta = size;
        return rt;
    }
    template <class T>
    T* Add(RectTransform* rt) {
        return rt->gameObject()->AddComponent<T>();
    }

    void Press(glm::vec2 at, int id = 0) { Feed(engine::ui::PointerAction::Down, at, id); }
    void MoveTo(glm::vec2 at, int id = 0) { Feed(engine::ui::PointerAction::Move, at, id); }
    void Release(glm::vec2 at, int id = 0) { Feed(engine::ui::PointerAction::Up, at, id); }
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }
    // Press, move in `steps` frames to `to`, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (float(i) / float(steps)));
        Release(to);
    }
    void Feed(engine::ui::PointerAction action, glm::vec2 at, int id) {
        ui.FeedPointer({action, at, id});
        tw.Step();
    }

    testkit::TestWorld tw;
    engine::ui::UISystem ui;
    RectTransform* canvasRect = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};

}  // namespace uitest
