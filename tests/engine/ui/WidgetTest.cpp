// Widgets: toggles in a group, sliders, button clicks reaching handlers by name from a layout file,
// layouts loaded from content JSON and instantiated.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "UiFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PrefabLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine::ui;

namespace {

// Drives toggles, sliders and buttons and checks both the resulting state and what listeners hear.
// Taps and drags go through the fixture, which runs a frame after each pointer event. The layout
// tests serve JSON from an in-memory map through PrefabLibrary, and the screen test then
// instantiates the template and clicks the copy. Listeners write to locals captured by reference,
// so the order and number of notifications can be checked as well.
class WidgetTest : public uitest::UiFixture {
protected:
    Toggle* MakeToggle(const std::string& name, glm::vec2 at, ToggleGroup* group, bool on) {
        RectTransform* rt = Box(name, at, {100, 100});
        Add<Image>(rt);
        auto* t = Add<Toggle>(rt);
        // State and check mark are in place before the toggle joins its group. The group may be
        // null, for a toggle that stands alone.
        t->isOn = on;
        RectTransform* check = Box(name + "Check", {10, 10}, {80, 80}, rt);
        auto* img = Add<Image>(check);
        // The check covers the middle of the tile, where the tests tap, so it is kept out of
        // pointer hits and leaves them to the tile's own Image.
        img->raycastTarget = false;
        t->graphic = img;
        t->SetGroup(group);
        return t;
    }
};

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOnAndAnnouncesChanges) {
    RectTransform* tiles = Box("Tiles", {0, 0}, {1080, 400});
    auto* group = Add<ToggleGroup>(tiles);
    Toggle* a = MakeToggle("A", {0, 0}, group, true);
    Toggle* b = MakeToggle("B", {200, 0}, group, false);
    Toggle* c = MakeToggle("C", {400, 0}, group, false);
    std::vector<std::string> changes;
    for (Toggle* t : {a, b, c})
        t->onValueChanged.AddListener(
            [&changes, t](bool on) { changes.push_back(t->gameObject()->name() + (on ? "+" : "-")); });
    tw.Step();
    struct Case {
        Toggle* tap;
        std::vector<std::string> changes;
        bool aOn, bOn, cOn;
    };
    // The cases build on one another: A starts on, then B is tapped twice, then C. The toggle
    // going off is expected to announce itself before the one going on.
    const Case cases[] = {
        {b, {"A-", "B+"}, false, true, false},
        {b, {}, false, true, false},  // the one that is on cannot be tapped off
        {c, {"B-", "C+"}, false, false, true},
    };
    for (const Case& k : cases) {
        changes.clear();
        Tap(k.tap->GetComponent<RectTransform>()->GetScreenRect().center());
        EXPECT_EQ(changes, k.changes);
        EXPECT_EQ(a->isOn, k.aOn);
        EXPECT_EQ(b->isOn, k.bOn);
        EXPECT_EQ(c->isOn, k.cOn);
    }
    EXPECT_FLOAT_EQ(a->graphic->fadeAlpha, 0.0f) << "check marks follow the state";
    EXPECT_FLOAT_EQ(c->graphic->fadeAlpha, 1.0f);
    // With switching off allowed, a tap on the toggle that is on turns it off, and the group may
    // be left with none on.
    group->allowSwitchOff = true;
    Tap(c->GetComponent<RectTransform>()->GetScreenRect().center());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, GroupWithNoneOnTurnsTheFirstOnAtStart) {
    RectTransform* tiles = Box("Tiles", {0, 0}, {1080, 400});
    auto* group = Add<ToggleGroup>(tiles);
    Toggle* a = MakeToggle("A", {0, 0}, group, false);
    Toggle* b = MakeToggle("B", {200, 0}, group, false);
    // Both toggles joined while off; after the first frame the one that joined first is expected
    // to be on.
    tw.Step();
    EXPECT_TRUE(a->isOn);
    EXPECT_FALSE(b->isOn);
}

TEST_F(WidgetTest, ToggleCheckMarkFadesWithTheLabelItCarries) {
    Toggle* t = MakeToggle("Switch", {0, 0}, nullptr, true);
    auto* check = static_cast<Image*>(t->graphic.Get());
    RectTransform* label = Box("On", {0, 0}, {80, 80}, check->GetComponent<RectTransform>());
    auto* text = Add<Text>(label);
    text->text = "on";
    tw.Step();
    // No frame runs between the setter and the checks, so the fade has to reach the check mark and
    // its child label at once.
    t->SetIsOn(false);
    EXPECT_FLOAT_EQ(check->fadeAlpha, 0.0f);
    EXPECT_FLOAT_EQ(text->fadeAlpha, 0.0f) << "a label on the knob must not stay over the off state";
    t->SetIsOn(true);
    EXPECT_FLOAT_EQ(text->fadeAlpha, 1.0f);
}

TEST_F(WidgetTest, SliderFollowsPressAndDragAndMovesItsFill) {
    RectTransform* track = Box("Track", {100, 100}, {800, 60});
    Add<Image>(track);
    auto* slider = Add<Slider>(track);
    RectTransform* fillArea = RectTransform::Create("FillArea", track);
    fillArea->anchorMin = {0, 0};
    fillArea->anchorMax = {1, 1};
    fillArea->sizeDelta = {0, 0};
    RectTransform* fill = RectTransform::Create("Fill", fillArea);
    // A zero sizeDelta makes the fill's width exactly the span of its anchors, so it can show the
    // value's share of the 800 wide track.
    fill->sizeDelta = {0, 0};
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    tw.Step();
    // This x is 240 into the 800 wide track, so the value is 0.3 * 10 = 3. The next point, at
    // 0.72, gives 7.2, which wholeNumbers turns into 7.
    Press({100 + 800 * 0.3f, 130});
    EXPECT_FLOAT_EQ(slider->value, 3.0f);
    MoveTo({100 + 800 * 0.72f, 130});  // no threshold: a slider drags at once
    EXPECT_FLOAT_EQ(slider->value, 7.0f);
    MoveTo({2000, 130});
    Release({2000, 130});
    EXPECT_FLOAT_EQ(slider->value, 10.0f) << "clamped at the end";
    // Four pointer events give three entries: the release repeats the value 10 and must not notify
    // again.
    EXPECT_EQ(values, (std::vector<float>{3, 7, 10}));
    tw.Step();
    EXPECT_NEAR(fill->GetScreenRect().width(), 800.0f, 0.01f);
    slider->SetValueWithoutNotify(5);
    tw.Step();
    EXPECT_NEAR(fill->GetScreenRect().width(), 400.0f, 0.01f);
    EXPECT_EQ(values.size(), 3u);
}

// A screen component with a handler bound by name in the layout file.
struct ScoreScreen : engine::Component {
    static constexpr const char* kTypeName = "ScoreScreen";
    int continues = 0;
    engine::Ref<Text> label;
    void OnCloseClick() { ++continues; }
    static void Reflect(engine::TypeBuilder<ScoreScreen>& b) {
        // The layout file refers to these strings, "label" as a field key and "OnCloseClick" as a
        // click method. They have to match it exactly, and the compiler cannot check that.
        b.Field("label", &ScoreScreen::label).Message("OnCloseClick", &ScoreScreen::OnCloseClick);
    }
};

TEST_F(WidgetTest, LayoutFileBuildsAScreenWhoseButtonCallsItsHandlerByName) {
    // The type has to be registered before the file is read, because the file names it.
    engine::RegisterType<ScoreScreen>();
    std::map<std::string, std::string> files;
    files["ui/win.json"] = R"({
      "name": "Win",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#00000080"},
        {"type": "ScoreScreen", "label": "@Title:Text"}],
      "children": [
        {"name": "Title", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -100], "sizeDelta": [600, 120]},
          {"type": "Text", "text": "挑战失败", "fontSize": 60, "alignment": "MiddleCenter",
           "outlineColor": "#000000"}]},
        {"name": "Continue", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [400, 140]},
          {"type": "Image", "color": "#FFCC00", "imageType": "Filled", "fillMethod": "Horizontal"},
          {"type": "Button", "onClick": [{"target": "@", "method": "OnCloseClick"}]}]}]
    })";
    // This reader takes the place of the disk. Get("ui/win") leads to a request for "ui/win.json",
    // and a path that is not in the map comes back as nullopt, meaning no such file.
    engine::PrefabLibrary lib([&](const std::string& p) -> std::optional<std::string> {
        auto it = files.find(p);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    engine::GameObject* tmpl = lib.Get("ui/win");
    ASSERT_NE(tmpl, nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(lib.errors().empty()) << lib.errors().front();
    engine::GameObject* screen = engine::Instantiate(tmpl, canvasRect->transform());
    auto* s = screen->GetComponent<ScoreScreen>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->label) << "reference remapped into the copy";
    EXPECT_EQ(s->label->text, "挑战失败");
    auto* button = screen->transform()->Find("Continue")->gameObject()->GetComponent<Button>();
    ASSERT_EQ(button->onClick.calls.size(), 1u);
    // In the file the target "@" stands for the root object, so in the copy it must be the new
    // screen and not the template.
    EXPECT_EQ(button->onClick.calls[0].target.Get(), screen) << "the copy's button calls the copy";
    tw.Step();
    // Continue sits 400 below the centre of a 1080 x 1920 screen.
    Tap({540, 960 - 400});
    // Continue spans x 340 to 740 and y 490 to 630, so the tap at y 560 falls inside it and the
    // next one, at y 1000, lands above it.
    EXPECT_EQ(s->continues, 1);
    Tap({540, 1000});  // on the dimmed background: nothing
    EXPECT_EQ(s->continues, 1);
}

TEST_F(WidgetTest, BrokenLayoutFieldsAreReportedWithTheirPlace) {
    std::map<std::string, std::string> files;
    // Three kinds of bad entry: text where a pair of numbers belongs, an unknown enum name, and a
    // reference to an object the file does not contain.
    files["ui/bad.json"] = R"({"name": "Bad", "components": [
        {"type": "RectTransform", "pivot": "middle"},
        {"type": "Image", "fillMethod": "Spiral"},
        {"type": "Button", "onClick": [{"target": "@Nowhere", "method": "OnCloseClick"}]}]})";
    engine::PrefabLibrary lib([&](const std::string& p) -> std::optional<std::string> {
        auto it = files.find(p);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    // Bad fields do not sink the whole file: a template still comes back, and the problems are
    // gathered in errors().
    ASSERT_NE(lib.Get("ui/bad"), nullptr);
    std::string all;
    // The messages are joined so that the checks below do not depend on their order or number.
    for (const auto& e : lib.errors())
        all += e + "\n";
    EXPECT_NE(all.find("pivot"), std::string::npos) << all;
    EXPECT_NE(all.find("Spiral"), std::string::npos) << all;
    EXPECT_NE(all.find("Nowhere"), std::string::npos) << all;
}

TEST_F(WidgetTest, ClickWithAMissingHandlerIsLoggedNotLost) {
    RectTransform* rt = Box("Lonely", {0, 0}, {200, 200});
    Add<Image>(rt);
    auto* button = Add<Button>(rt);
    // The target exists, but nothing on it offers this method, so the lookup by name fails at
    // click time.
    button->onClick.calls.push_back({rt->gameObject(), "OnNothing"});
    int heard = 0;
    button->onClick.AddListener([&] { ++heard; });
    tw.Step();
    Tap({100, 100});
    EXPECT_EQ(heard, 1) << "code listeners still hear it";
    EXPECT_TRUE(tw.log.Contains("no handler 'OnNothing'"));
}

}  // namespace
