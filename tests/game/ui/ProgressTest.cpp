// Level progress: the stage slider's lit indicators, the fill slider's clamp and full event, the
// level labels, and the panel choosing its slider and following the tracker.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/flow/LevelManager.h"
#include "game/ui/FillProgressSlider.h"
#include "game/ui/LevelProgressPanel.h"
#include "game/ui/StageProgressSlider.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {
namespace {

// Tests how progress and level numbers reach the screen. The helpers assemble the two slider kinds
// and a level manager in code, after which the sliders are driven directly and then through the
// panel, which shows the slider for its type and passes the manager's progress to it. Labels and
// panel listen only while active, so the tests switch objects off and on to check both the first
// reading and the end of listening.
class ProgressTest : public HudFixture {
protected:
    // Builds a stage slider with its indicators in a row container. The order in the list is the
    // order in which they light up, so index 0 is the first to be lit.
    StageProgressSlider* MakeStage(int indicators) {
        auto* rt = Stretch("Stage");
        auto* s = rt->gameObject()->AddComponent<StageProgressSlider>();
        s->indicatorsContainer = Stretch("Row", rt);
        for (int i = 0; i < indicators; ++i) {
            auto* dot = engine::ui::RectTransform::Create("Dot", s->indicatorsContainer.Get());
            s->indicators.emplace_back(dot->gameObject()->AddComponent<engine::ui::Image>());
        }
        return s;
    }
    FillProgressSlider* MakeFill() {
        auto* rt = Stretch("Fill");
        auto* s = rt->gameObject()->AddComponent<FillProgressSlider>();
        s->slider = rt->gameObject()->AddComponent<engine::ui::Slider>();
        return s;
    }
    LevelManager* MakeLevelManager() {
        auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        tw.Step();
        return lm;
    }
};

TEST_F(ProgressTest, StageSliderLightsTheReachedIndicators) {
    StageProgressSlider* s = MakeStage(10);
    struct Case {
        float fill;
        int lit;
    };
    // The lit count is the fill times ten, rounded up: 0.09 gives 0.9 and lights 1, and 0.99 gives
    // 9.9 and lights 10. A fill of 0.3 must light exactly 3, with no rounding error adding a
    // fourth. Fills outside 0 to 1 are clamped, so 1.2 lights 10 and -0.5 lights none.
    for (const Case c : {Case{0.5f, 5}, Case{0.99f, 10}, Case{0.0f, 0}, Case{0.09f, 1}, Case{0.3f, 3},
                         Case{1.2f, 10}, Case{-0.5f, 0}}) {
        SCOPED_TRACE(c.fill);
        s->SetFill(c.fill);
        EXPECT_EQ(s->CountLit(), c.lit);
        // Lit indicators have alpha 192/255 and dim ones 128/255, and the lit ones must be the
        // first in the list.
        for (int i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ(s->indicators[size_t(i)]->color.a, (i < c.lit ? 192.0f : 128.0f) / 255.0f);
        EXPECT_GE(s->Fill(), 0.0f);
        EXPECT_LE(s->Fill(), 1.0f);
    }
}

TEST_F(ProgressTest, StageSliderKeepsTheColourAndRebuildsTenDimIndicators) {
    StageProgressSlider* s = MakeStage(4);
    s->indicators[0]->color = engine::Color(1.0f, 0.5f, 0.0f);
    s->SetFill(1.0f);
    // Lighting changes alpha alone; the red, green and blue set on the indicator survive.
    EXPECT_EQ(s->indicators[0]->color, engine::Color(1.0f, 0.5f, 0.0f, 192.0f / 255.0f));
    engine::GameObject* dot = tw.world().CreateTemplate("Dot");
    dot->AddComponent<engine::ui::RectTransform>();
    s->indicatorTemplate = dot->AddComponent<engine::ui::Image>();
    // With a template set, initializing replaces the four hand-made indicators with ten new ones.
    s->Initialize();
    tw.Step();
    EXPECT_EQ(s->indicators.size(), 10u);
    // Ten children and not fourteen: the old indicators must have left the container as well as
    // the list.
    EXPECT_EQ(s->indicatorsContainer->transform()->childCount(), 10);
    EXPECT_EQ(s->CountLit(), 0);
    s->SetFill(0.5f);
    EXPECT_EQ(s->CountLit(), 5);
}

TEST_F(ProgressTest, FillSliderClampsAndAnnouncesFull) {
    FillProgressSlider* s = MakeFill();
    int filled = 0;
    s->onFilled.Add([&filled] { ++filled; });
    s->SetFill(0.4f);
    EXPECT_FLOAT_EQ(s->slider->value, 0.4f);
    EXPECT_EQ(filled, 0);
    // An overshoot is stored as 1 and counts as full, so the event fires once here and did not
    // fire at 0.4.
    s->SetFill(1.2f);
    EXPECT_FLOAT_EQ(s->Fill(), 1.0f);
    EXPECT_FLOAT_EQ(s->slider->value, 1.0f);
    EXPECT_EQ(filled, 1);
    s->SetFill(-1.0f);
    EXPECT_FLOAT_EQ(s->slider->value, 0.0f);
}

TEST_F(ProgressTest, LevelLabelsFollowTheLevel) {
    LevelManager* lm = MakeLevelManager();
    lm->SetLevel(4);
    FillProgressSlider* s = MakeFill();
    s->currentLevelIndicator = Label("Current", canvasRect);
    s->nextLevelIndicator = Label("Next", canvasRect);
    // The labels were assigned while the slider was already active, so it is switched off and on
    // to make it take up the level again.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_EQ(s->currentLevelIndicator->text, "4");
    EXPECT_EQ(s->nextLevelIndicator->text, "5");
    lm->GoToNextLevelImmediate();
    EXPECT_EQ(s->currentLevelIndicator->text, "5");
    EXPECT_EQ(s->nextLevelIndicator->text, "6");
    // While inactive the slider must ignore level changes, so the label keeps "5" when the level
    // becomes 9.
    s->gameObject()->SetActive(false);
    lm->SetLevel(9);
    EXPECT_EQ(s->currentLevelIndicator->text, "5");
}

// Runs one panel per slider type against the same level manager, checking the reading on
// activation, the updates while active and the silence afterwards.
TEST_F(ProgressTest, PanelShowsItsSliderAndFollowsTheTracker) {
    LevelManager* lm = MakeLevelManager();
    struct Case {
        ProgressSliderType type;
        bool stageShown, fillShown;
    };
    // Type 7 matches neither slider: both stay visible, nothing is driven, and the panel reports a
    // fill of 0.
    for (const Case c :
         {Case{ProgressSliderType::Stage, true, false}, Case{ProgressSliderType::Fill, false, true},
          Case{ProgressSliderType(7), true, true}}) {
        SCOPED_TRACE(int(c.type));
        auto* rt = Stretch("Progress");
        // Kept inactive while its parts are attached, so that the panel first becomes active with
        // its type and both sliders set.
        rt->gameObject()->SetActive(false);
        auto* panel = rt->gameObject()->AddComponent<LevelProgressPanel>();
        StageProgressSlider* stage = MakeStage(10);
        FillProgressSlider* fill = MakeFill();
        stage->transform()->SetParent(rt->transform());
        fill->transform()->SetParent(rt->transform());
        panel->progressSliderType = c.type;
        panel->stageProgressSlider = stage;
        panel->fillProgressSlider = fill;
        // Set before activation, so the 0.3 read below must come from the panel asking for the
        // current progress and not from a change event.
        lm->SetProgress(0.3f);
        rt->gameObject()->SetActive(true);
        EXPECT_EQ(stage->gameObject()->activeSelf(), c.stageShown);
        EXPECT_EQ(fill->gameObject()->activeSelf(), c.fillShown);
        const bool chosen = c.stageShown != c.fillShown;
        EXPECT_FLOAT_EQ(panel->Fill(), chosen ? 0.3f : 0.0f);
        lm->SetProgress(0.6f);
        EXPECT_FLOAT_EQ(panel->Fill(), chosen ? 0.6f : 0.0f);
        if (c.type == ProgressSliderType::Stage) {
            EXPECT_EQ(stage->CountLit(), 6);
        }
        rt->gameObject()->SetActive(false);
        lm->SetProgress(0.9f);
        EXPECT_FLOAT_EQ(panel->Fill(), chosen ? 0.6f : 0.0f);
        // Destroyed at once so that the next case's panel is the only one left on the shared level
        // manager.
        tw.world().DestroyImmediate(rt->gameObject());
    }
}

#ifndef NDEBUG
// Compiled only when NDEBUG is not defined. One press forward and two back take the level from 3
// to 4 and then to 2.
TEST_F(ProgressTest, DebugButtonsJumpLevelsInDebugBuilds) {
    LevelManager* lm = MakeLevelManager();
    lm->SetLevel(3);
    auto* rt = Stretch("Progress");
    rt->gameObject()->SetActive(false);
    auto* panel = rt->gameObject()->AddComponent<LevelProgressPanel>();
    panel->nextLevelButtonDEBUG = Stretch("Next", rt)->gameObject()->AddComponent<engine::ui::Button>();
    panel->previousLevelButtonDEBUG = Stretch("Prev", rt)->gameObject()->AddComponent<engine::ui::Button>();
    rt->gameObject()->SetActive(true);
    panel->nextLevelButtonDEBUG->Press();
    EXPECT_EQ(lm->Level(), 4);
    panel->previousLevelButtonDEBUG->Press();
    panel->previousLevelButtonDEBUG->Press();
    EXPECT_EQ(lm->Level(), 2);
}
#endif

}  // namespace
}  // namespace drapa
