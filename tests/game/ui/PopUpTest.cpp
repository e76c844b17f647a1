// Text pop-ups: the sixteen forms' defaults (colour, position, template, container), placement at
// the camera's projection, the world-space form, the rise-and-fade that removes the pop-up, and the
// effects service's requests through the pop-up manager.
#include <gtest/gtest.h>

#include <functional>

#include "core/EffectsManager.h"
#include "engine/render/TextLabel.h"
#include "game/ui/FeedbackServices.h"
#include "game/ui/PopUpManager.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/TextPopUpController.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {
namespace {

using engine::Color;
using Rect = engine::ui::RectTransform;

// Checks how a pop-up request picks its template, colour, container and position, and what becomes
// of the pop-up afterwards. The fixture offers a pop-up panel, a second container and two
// templates that differ in name and colour, so a result shows which defaults were applied. Most
// tests call the controller directly; the last one enters through the effects manager and expects
// the same outcome by way of the pop-up manager. Placement is read before a frame runs, since the
// rise would otherwise move the pop-up.
class PopUpTest : public HudFixture {
protected:
    PopUpTest() {
        panelRect = Stretch("PopUpPanel");
        auto* panel = panelRect->gameObject()->AddComponent<PopUpPanel>();
        panel->animation = engine::ui::PanelAnimation::None;  // no opening scale on the container
        otherRect = Stretch("Other");
        controller.defaultTextPopUpTemplate = PopUpTemplate("Default", kDefaultColor);
        given = PopUpTemplate("Given", kGivenTemplateColor);
        tw.Step();
    }
    // popUpText is static and outlives the fixture, so it is emptied here to keep one test's
    // handlers from reaching the next.
    ~PopUpTest() override { EffectsManager::popUpText = {}; }

    // A world point that the camera projects off the screen centre, so placement shows.
    const glm::vec3 kWorld{2.0f, 1.0f, 10.0f};
    static constexpr Color kDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kGivenTemplateColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

    // Turns a world point into the anchored position expected in a full-screen container. Half of
    // the 540 x 960 screen is subtracted, so pixel (300, 500) becomes (30, 20). Pixels and canvas
    // units agree only because the canvas scale is 1, and a container with another centre needs
    // another offset.
    glm::vec2 Projected(const glm::vec3& world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {s.x - 270.0f, s.y - 480.0f};  // from the centre of a full-screen container
    }

    TextPopUpController controller;
    TextPopUp* given = nullptr;
    Rect* panelRect = nullptr;
    Rect* otherRect = nullptr;
};

// Calls each overload from a table and compares the new pop-up with the defaults its row names.
// The worldSpace overload has two rows, for true and false, so sixteen forms give seventeen rows.
TEST_F(PopUpTest, SixteenFormsFillTheirDefaults) {
    // None means the pop-up keeps the template's own place, and Origin means it is placed where
    // world zero projects. Only the forms with a template but neither colour nor position expect
    // None; a colour without a position brings the origin default with it.
    enum class Pos { None, Origin, Given };
    enum class Where { Panel, Other, World };
    struct Form {
        const char* name;
        std::function<TextPopUp*()> call;
        bool colour;  // given (red) or the template's
        Pos pos;
        bool givenTemplate;
        Where where;
    };
    TextPopUpController& c = controller;
    TextPopUp* g = given;
    Rect* o = otherRect;
    const glm::vec3 w = kWorld;
    const std::vector<Form> forms = {
        {"text,color,pos,template,container", [&] { return c.PopUp("a", kRed, w, g, o); }, true, Pos::Given,
         true, Where::Other},
        {"text,template,container", [&] { return c.PopUp("a", g, o); }, false, Pos::None, true, Where::Other},
        {"text,pos,template,container", [&] { return c.PopUp("a", w, g, o); }, false, Pos::Given, true,
         Where::Other},
        {"text,pos,template,worldSpace", [&] { return c.PopUp("a", w, g, true); }, false, Pos::Given, true,
         Where::World},
        {"text,pos,template,!worldSpace", [&] { return c.PopUp("a", w, g, false); }, false, Pos::Given, true,
         Where::Panel},
        {"text,color,pos,template", [&] { return c.PopUp("a", kRed, w, g); }, true, Pos::Given, true,
         Where::Panel},
        {"text,pos,template", [&] { return c.PopUp("a", w, g); }, false, Pos::Given, true, Where::Panel},
        {"text,color,pos,container", [&] { return c.PopUp("a", kRed, w, o); }, true, Pos::Given, false,
         Where::Other},
        {"text,pos,container", [&] { return c.PopUp("a", w, o); }, false, Pos::Given, false, Where::Other},
        {"text,color,pos", [&] { return c.PopUp("a", kRed, w); }, true, Pos::Given, false, Where::Panel},
        {"text,color,template", [&] { return c.PopUp("a", kRed, g); }, true, Pos::Origin, true, Where::Panel},
        {"text,template", [&] { return c.PopUp("a", g); }, false, Pos::None, true, Where::Panel},
        {"text,color,container", [&] { return c.PopUp("a", kRed, o); }, true, Pos::Origin, false,
         Where::Other},
        {"text,container", [&] { return c.PopUp("a", o); }, false, Pos::Origin, false, Where::Other},
        {"text,pos", [&] { return c.PopUp("a", w); }, false, Pos::Given, false, Where::Panel},
        {"text,color", [&] { return c.PopUp("a", kRed); }, true, Pos::Origin, false, Where::Panel},
        {"text", [&] { return c.PopUp("a"); }, false, Pos::Origin, false, Where::Panel},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        TextPopUp* p = f.call();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetText(), "a");
        const Color templateColour = f.givenTemplate ? kGivenTemplateColor : kDefaultColor;
        const Color colour = p->GetColor();
        // Only red, green and blue are compared, because alpha belongs to the fade.
        EXPECT_EQ(
            glm::vec3(colour.r, colour.g, colour.b),
            f.colour ? glm::vec3(1, 0, 0) : glm::vec3(templateColour.r, templateColour.g, templateColour.b));
        // Only the start of the name is compared, so an instance may carry a suffix after its
        // template's name.
        EXPECT_TRUE(p->gameObject()->name().starts_with(f.givenTemplate ? "Given" : "Default"));
        engine::Transform* parent = p->transform()->parent();
        switch (f.where) {
            case Where::Panel:
                EXPECT_EQ(parent, panelRect->transform());
                break;
            case Where::Other:
                EXPECT_EQ(parent, otherRect->transform());
                break;
            case Where::World:
                EXPECT_EQ(parent, nullptr);
                break;
        }
        // The world-space form must stand at the exact world point with no parent, so no
        // projection is involved.
        if (f.where == Where::World) {
            EXPECT_EQ(p->transform()->position(), kWorld);
        } else {
            // Placement is the rectangle's; the rise has not started before the next frame.
            const glm::vec2 at = p->GetComponent<Rect>()->anchoredPosition;
            // World zero lies on the camera's axis and projects to (0, 0), while the template sits
            // at (13, -7), so the origin default and an untouched position can't be confused.
            const glm::vec2 expected = f.pos == Pos::Given    ? Projected(kWorld)
                                       : f.pos == Pos::Origin ? Projected(glm::vec3(0.0f))
                                                              : kTemplatePlace;
            EXPECT_NEAR(at.x, expected.x, 0.01f);
            EXPECT_NEAR(at.y, expected.y, 0.01f);
        }
        // Removed at once, without running a frame, so no pop-up is still animating when the next
        // row is called.
        engine::World::Current().DestroyImmediate(p->gameObject());
    }
}

// The box spans the screen's top-right quarter, so its centre is at (405, 720) instead of (270,
// 480). A placement that assumed a full-screen container would land 135 pixels too far right and
// 240 too far up.
TEST_F(PopUpTest, PlacedAtTheCameraProjectionInAnOffsetContainer) {
    auto* box = Stretch("Box");
    box->anchorMin = {0.5f, 0.5f};
    box->anchorMax = {1.0f, 1.0f};  // the top-right quarter, its pivot at its centre
    // The rise and the punch are switched off on the template before it is used, so the pop-up is
    // still at its starting place when its screen rectangle is read a frame later.
    given->settings.UpDistance = 0.0f;
    given->settings.PunchScale = 0.0f;
    // Gives the UI a frame with the new box before a pop-up is placed inside it.
    tw.Step();
    controller.PopUp("b", kWorld, given, box);
    TextPopUp* p = box->transform()->GetChild(0)->gameObject()->GetComponent<TextPopUp>();
    const glm::vec3 screen = camera->WorldToScreenPoint(kWorld);
    tw.Step();
    const engine::ui::Rect r = p->GetComponent<Rect>()->GetScreenRect();
    EXPECT_NEAR(r.center().x, screen.x, 0.5f);
    EXPECT_NEAR(r.center().y, screen.y, 0.5f);
}

// Follows one pop-up over its life with the template's rise of 100: past half way and partly faded
// at 0.5 s, gone by 1.1 s.
TEST_F(PopUpTest, ShowRisesFadesAndRemovesThePopUp) {
    TextPopUp* p = controller.PopUp("+1", kWorld, given, otherRect);
    // The reference turns false when the component is destroyed. The raw pointer can't tell that,
    // so it must not be used after the second step.
    engine::Ref<TextPopUp> ref(p);
    const float startY = p->GetComponent<Rect>()->anchoredPosition.y;
    tw.Step(FramesFor(0.5f));
    ASSERT_TRUE(ref);
    EXPECT_GT(p->GetComponent<Rect>()->anchoredPosition.y, startY + 50.0f);
    EXPECT_LT(p->GetColor().a, 1.0f);
    EXPECT_GT(p->GetColor().a, 0.0f);
    tw.Step(FramesFor(0.6f));
    EXPECT_FALSE(ref);
}

// This template has a TextLabel and no RectTransform, so the rise moves the transform itself, in
// world units: from y = 1 to about y = 3.
TEST_F(PopUpTest, WorldLabelPopUpRisesInItsTransform) {
    engine::GameObject* t = tw.world().CreateTemplate("WorldText");
    t->AddComponent<engine::TextLabel>();
    auto* templ = t->AddComponent<TextPopUp>();
    templ->settings.UpDistance = 2.0f;
    TextPopUp* p = controller.PopUp("far", kWorld, templ, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetComponent<engine::TextLabel>()->text, "far");
    // Late enough for the rise to be almost complete, but before the pop-up removes itself, so the
    // pointer can still be read.
    tw.Step(FramesFor(0.98f));
    EXPECT_NEAR(p->transform()->position().y, kWorld.y + 2.0f, 0.05f);
}

TEST_F(PopUpTest, MissingTemplateIsLoggedAndMakesNothing) {
    // The cast selects the template overload; a bare nullptr would fit the container overload just
    // as well and not compile.
    EXPECT_EQ(controller.PopUp("x", static_cast<const TextPopUp*>(nullptr)), nullptr);
    EXPECT_TRUE(tw.log.Contains("no text pop-up template"));
}

// Sends three kinds of request through the effects manager, each with its own template, so that a
// wrong template or container shows up in the result.
TEST_F(PopUpTest, EffectsRequestsComeThroughTheManager) {
    InstallFeedbackServices();
    auto* pm = engine::GameObject::Create("PopUps")->AddComponent<PopUpManager>();
    pm->textPopUpController = controller;
    auto* effects = engine::GameObject::Create("Effects")->AddComponent<EffectsManager>();
    effects->standardTextPopUpTemplate = given->gameObject();
    // The big text borrows the default template, whose name differs from the standard one, so the
    // name check below can tell which of the two was used.
    effects->bigTextPopUpTemplate = controller.defaultTextPopUpTemplate->gameObject();
    engine::GameObject* t = tw.world().CreateTemplate("WorldText");
    t->AddComponent<engine::TextLabel>();
    t->AddComponent<TextPopUp>();
    effects->worldSpaceTextPopUpTemplate = t;
    tw.Step();

    effects->ShowText("+1", kWorld);
    ASSERT_EQ(panelRect->transform()->childCount(), 1);
    auto* shown = panelRect->transform()->GetChild(0)->gameObject()->GetComponent<TextPopUp>();
    EXPECT_EQ(shown->GetText(), "+1");
    EXPECT_NEAR(shown->GetComponent<Rect>()->anchoredPosition.x, Projected(kWorld).x, 0.01f);

    // No frame has run since the first request, so "+1" is still child 0 and the big text becomes
    // child 1.
    effects->ShowBigText("大奖!");
    ASSERT_EQ(panelRect->transform()->childCount(), 2);
    EXPECT_TRUE(panelRect->transform()->GetChild(1)->gameObject()->name().starts_with("Default"));

    effects->ShowTextInWorldSpace("远", kWorld);
    TextPopUp* world = nullptr;
    // A world-space pop-up has no parent to look under, so it is found by its text among all the
    // pop-ups in the world.
    for (TextPopUp* candidate : tw.world().FindObjectsOfType<TextPopUp>())
        if (candidate->GetText() == "远") world = candidate;
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->transform()->parent(), nullptr);
    EXPECT_EQ(world->transform()->position(), kWorld);
}

}  // namespace
}  // namespace drapa
