// Panels: hook order, animations in real time, several panels in layers, lookup by class,
// pointer forwarding, hiding from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/PimPanel.h"

using namespace engine::ui;

namespace {

// Steps panels through opening and closing frame by frame and checks the hooks they call, their
// state, their fade and scale, and which panel receives a tap. The recording panels append their
// open and close hooks to the shared list below and count updates and presses in their own fields.
// Tests open a panel directly, through the manager by class, or by leaving its object active, and
// then run 20 ms frames. The list outlives a single test, so it is emptied before each one.
std::vector<std::string> g_hooks;

struct RecordingPanel : PimPanel {
    static constexpr const char* kTypeName = "RecordingPanel";
    int updates = 0;
    int downs = 0, ups = 0;
    void OnInit() override { g_hooks.push_back(gameObject()->name() + ".OnInit"); }
    void OnOpen() override { g_hooks.push_back(gameObject()->name() + ".OnOpen"); }
    void OnOpenEnd() override { g_hooks.push_back(gameObject()->name() + ".OnOpenEnd"); }
    void OnClose() override { g_hooks.push_back(gameObject()->name() + ".OnClose"); }
    void OnCloseEnd() override { g_hooks.push_back(gameObject()->name() + ".OnCloseEnd"); }
    // Counted and not logged: it runs once per frame, and its entries would break the exact hook
    // lists the tests compare.
    void PanelUpdate() override { ++updates; }
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};
struct StartScreen : RecordingPanel {
    static constexpr const char* kTypeName = "StartScreen";
};
struct CurrencyBar : RecordingPanel {
    static constexpr const char* kTypeName = "CurrencyBar";
};

class PanelTest : public uitest::UiFixture {
protected:
    void SetUp() override { g_hooks.clear(); }
    // The time scale is global, so a test that freezes it must not pass that on. This runs even
    // when an ASSERT leaves the test early.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Builds a panel that fills the canvas, with an image so that taps have a graphic to hit. Left
    // inactive, it stays closed until something opens it; made active, it opens itself once frames
    // run.
    template <class T>
    T* MakePanel(const std::string& name, bool active = false) {
        RectTransform* rt = RectTransform::Create(name, canvasRect);
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        Add<Image>(rt);
        T* p = Add<T>(rt);
        rt->gameObject()->SetActive(active);
        return p;
    }
    // Frames of 20 ms until the panel's animation is surely over.
    void Settle() { tw.Step(20); }
};

TEST_F(PanelTest, HooksRunInOrderThroughOpenAndClose) {
    auto* p = MakePanel<RecordingPanel>("Win");
    struct Step {
        const char* action;
        std::vector<std::string> hooks;  // added by the action and the frames after it
        PanelState state;
    };
    // Each row starts from the state the row before left, so the order matters. The three toggles
    // have no frames between them: the first reopens the closed panel, the second turns it round
    // before OnOpenEnd, the third before OnCloseEnd. OnInit is expected in the first row alone.
    const Step steps[] = {
        {"open", {"Win.OnInit", "Win.OnOpen"}, PanelState::Opening},
        {"settle", {"Win.OnOpenEnd"}, PanelState::Open},
        {"open again", {}, PanelState::Open},
        {"close", {"Win.OnClose"}, PanelState::Closing},
        {"settle", {"Win.OnCloseEnd"}, PanelState::Closed},
        {"close again", {}, PanelState::Closed},
        {"toggle", {"Win.OnOpen"}, PanelState::Opening},
        {"toggle", {"Win.OnClose"}, PanelState::Closing},
        {"toggle", {"Win.OnOpen"}, PanelState::Opening},
        {"settle", {"Win.OnOpenEnd"}, PanelState::Open},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        g_hooks.clear();
        const std::string a = s.action;
        if (a == "open" || a == "open again") p->Open();
        if (a == "close" || a == "close again") p->Close();
        if (a == "toggle") p->Toggle();
        if (a == "settle") Settle();
        EXPECT_EQ(g_hooks, s.hooks);
        EXPECT_EQ(p->state(), s.state);
    }
    p->Close();
    Settle();
    EXPECT_FALSE(p->gameObject()->activeSelf()) << "a closed panel's object goes inactive";
}

TEST_F(PanelTest, PanelUpdateRunsEveryFrameWhileOpeningOrOpenOnly) {
    auto* p = MakePanel<RecordingPanel>("Hud");
    p->Open();
    tw.Step(5);
    EXPECT_EQ(p->updates, 5) << "while opening";
    Settle();
    EXPECT_EQ(p->updates, 25) << "and while open";
    p->Close();
    tw.Step(3);
    EXPECT_EQ(p->updates, 25) << "not while closing";
    Settle();
    EXPECT_EQ(p->updates, 25);
}

TEST_F(PanelTest, AnimationsRunInRealTimeAtTimeScaleZero) {
    auto* p = MakePanel<RecordingPanel>("Pause");
    engine::Time::SetTimeScale(0.0f);
    p->Open();
    tw.Step();
    auto* group = p->GetComponent<CanvasGroup>();
    // MakePanel adds no CanvasGroup, so the panel has to supply it. ASSERT stops on null because
    // the lines below read through the pointer.
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f) << "fading in";
    EXPECT_LT(p->transform()->localScale().x, 1.05f);
    Settle();
    EXPECT_EQ(p->state(), PanelState::Open);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(p->transform()->localScale().x, 1.0f) << "the authored scale comes back exactly";
}

// At 20 ms a frame, 0.2 s of opening is 10 frames and 0.1 s of closing is 5. Each phase is checked
// one frame before its end and again at its end.
TEST_F(PanelTest, OpeningAndClosingTakeTheirDurations) {
    auto* p = MakePanel<RecordingPanel>("Timed");
    p->openDuration = 0.2f;
    p->closeDuration = 0.1f;
    p->Open();
    tw.Step(9);  // 0.18 s
    EXPECT_EQ(p->state(), PanelState::Opening);
    tw.Step(1);
    EXPECT_EQ(p->state(), PanelState::Open);
    p->Close();
    tw.Step(4);
    EXPECT_EQ(p->state(), PanelState::Closing);
    tw.Step(1);
    EXPECT_EQ(p->state(), PanelState::Closed);
}

TEST_F(PanelTest, ClosingMidOpeningTurnsBackWithoutOpenEnd) {
    auto* p = MakePanel<RecordingPanel>("Flick");
    p->Open();
    tw.Step(3);
    const float halfway = p->openness();
    p->Close();
    EXPECT_NEAR(p->openness(), halfway, 1e-6f) << "the close starts where the opening was";
    Settle();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"Flick.OnInit", "Flick.OnOpen", "Flick.OnClose",
                                                 "Flick.OnCloseEnd"}));
}

TEST_F(PanelTest, SeveralPanelsStayOpenInLayersAndTheHigherLayerTakesTaps) {
    auto* screen = MakePanel<StartScreen>("Start");
    auto* bar = MakePanel<CurrencyBar>("Bar");
    // The layer outranks the opening order: the bar opens first yet must end up on top, and
    // OpenPanels lists the lower layer first.
    bar->sortingOrder = 10;
    // The bar only covers the top strip.
    RectTransform* barRect = bar->GetComponent<RectTransform>();
    // Both vertical anchors and the pivot sit at the top, so a height of 200 covers y 1720 to 1920
    // on the 1080 x 1920 canvas. The tap at y 1850 hits the bar; the one at 900 falls below it.
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    barRect->sizeDelta = {0, 200};
    PanelManager::Open<CurrencyBar>();
    PanelManager::Open<StartScreen>();  // opened last, still below the bar
    Settle();
    const std::vector<PimPanel*> open = PanelManager::OpenPanels();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], screen);
    EXPECT_EQ(open[1], bar);
    Tap({540, 1850});
    EXPECT_EQ(bar->downs, 1);
    EXPECT_EQ(screen->downs, 0);
    Tap({540, 900});
    EXPECT_EQ(screen->downs, 1);
    EXPECT_EQ(screen->ups, 1);
    PanelManager::CloseAll();
    Settle();
    EXPECT_TRUE(PanelManager::OpenPanels().empty());
}

TEST_F(PanelTest, ClosingPanelLetsTapsThroughAtOnce) {
    auto* under = MakePanel<StartScreen>("Under", true);
    auto* over = MakePanel<CurrencyBar>("Over");
    over->sortingOrder = 5;
    over->Open();
    Settle();
    over->Close();
    tw.Step();  // still visible, fading out
    EXPECT_EQ(over->state(), PanelState::Closing);
    Tap({540, 900});
    EXPECT_EQ(under->downs, 1);
    EXPECT_EQ(over->downs, 0);
}

TEST_F(PanelTest, ButtonsOnAPanelTakeTheirPressBeforeThePanel) {
    auto* p = MakePanel<RecordingPanel>("Menu", true);
    // The button spans (100, 100) to (400, 200). The first tap lands on it and the press stops
    // there; the second, at (800, 800), misses it and reaches the panel.
    RectTransform* b = Box("Play", {100, 100}, {300, 100}, p->GetComponent<RectTransform>());
    Add<Image>(b);
    int clicks = 0;
    Add<Button>(b)->onClick.AddListener([&] { ++clicks; });
    Settle();
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(p->downs, 0);
    Tap({800, 800});
    EXPECT_EQ(p->downs, 1);
}

TEST_F(PanelTest, ActivePanelOpensItselfAtStartAndInitRunsOnce) {
    auto* p = MakePanel<StartScreen>("Boot", true);
    tw.Step();
    EXPECT_EQ(p->state(), PanelState::Opening);
    Settle();
    p->Close();
    Settle();
    p->Open();
    Settle();
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "Boot.OnInit"), 1);
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "Boot.OnOpen"), 2);
}

TEST_F(PanelTest, GetPanelFindsTheOnePanelOfAClassClosedOrOpenAndForgetsDestroyedOnes) {
    auto* a = MakePanel<StartScreen>("A");
    EXPECT_EQ(PanelManager::GetPanel<StartScreen>(), a);
    EXPECT_EQ(PanelManager::GetPanel<CurrencyBar>(), nullptr);
    engine::World::Current().Destroy(a->gameObject());
    // Destroy takes effect at the end of the frame, so a frame has to pass before the lookup is
    // asked to forget A.
    tw.Step();
    auto* b = MakePanel<StartScreen>("B");
    EXPECT_EQ(PanelManager::GetPanel<StartScreen>(), b);
    MakePanel<StartScreen>("C");
    // The lookup above already settled on B. Clearing the cache makes the next one search again
    // and meet both B and C: it still returns one of them and logs the duplicate.
    PanelManager::ClearCache();
    EXPECT_NE(PanelManager::GetPanel<StartScreen>(), nullptr);
    EXPECT_TRUE(tw.log.Contains("two panels StartScreen"));
}

TEST_F(PanelTest, PanelHiddenFromOutsideOpensAgainWhenAsked) {
    auto* p = MakePanel<RecordingPanel>("Offer");
    p->Open();
    Settle();
    // Nothing calls Close here, so Open cannot be skipped as it is for a panel that is open and
    // active. It has to activate the object and run OnOpen again, without a second OnInit.
    p->gameObject()->SetActive(false);  // a screen hides its popup directly
    g_hooks.clear();
    p->Open();
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"Offer.OnOpen"}));
}

}  // namespace
