// Input rules (first touch wins, phases, inches, keys, focus) and the mapping of real SDL events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"

using namespace engine;

namespace {

// The input system owns the source, and script is a plain pointer into it. It can be used only
// while input is alive.
struct Scripted {
    ScriptedInputSource* script;
    std::unique_ptr<InputSystem> input;
};

Scripted MakeScripted(float dpi = 100.0f) {
    auto source = std::make_unique<ScriptedInputSource>();
    // The pointer is taken before the move, because source is null afterwards. Moving a unique_ptr
    // does not move the object it owns, so raw stays valid.
    ScriptedInputSource* raw = source.get();
    return {raw, std::make_unique<InputSystem>(std::move(source), dpi)};
}

// Reduces the frame's events to their phases, so a test can compare the whole order at once and
// still see an extra or missing event.
std::vector<PointerPhase> Phases(const InputSystem& input) {
    std::vector<PointerPhase> out;
    for (const PointerEvent& e : input.GetPointerEvents())
        out.push_back(e.phase);
    return out;
}

TEST(InputSystemTest, MousePressMoveReleaseGivesPhasesAndInches) {
    Scripted s = MakeScripted(200.0f);
    // EndFrame closes a batch of events, and each BeginFrame below plays one batch. The whole
    // script can thus be written before the first frame runs.
    s.script->Press({100, 200})
        .EndFrame()
        .Move({150, 200})
        .Move({300, 400})
        .EndFrame()
        .Release({300, 400})
        .EndFrame();
    s.input->BeginFrame(0.016f);
    EXPECT_TRUE(s.input->WasPointerDownThisFrame());
    EXPECT_TRUE(s.input->IsPointerPressed());
    // Inches are pixels divided by the dots per inch: 100 / 200 = 0.5 and 200 / 200 = 1.
    EXPECT_EQ(s.input->GetPointerPositionInches(), glm::vec2(0.5f, 1.0f));
    s.input->BeginFrame(0.016f);
    EXPECT_FALSE(s.input->WasPointerDownThisFrame());
    EXPECT_EQ(Phases(*s.input), (std::vector<PointerPhase>{PointerPhase::Move, PointerPhase::Move}));
    // Both moves of the frame are kept as separate events, and each carries its own inches: 300 /
    // 200 = 1.5 and 400 / 200 = 2.
    EXPECT_EQ(s.input->GetPointerEvents()[1].inches, glm::vec2(1.5f, 2.0f));
    s.input->BeginFrame(0.016f);
    EXPECT_TRUE(s.input->WasPointerUpThisFrame());
    EXPECT_FALSE(s.input->IsPointerPressed());
    // The script has run out, so this frame is empty and shows that the up flag and the event list
    // last for one frame only.
    s.input->BeginFrame(0.016f);
    EXPECT_FALSE(s.input->WasPointerUpThisFrame());
    EXPECT_TRUE(s.input->GetPointerEvents().empty());
}

TEST(InputSystemTest, QuickTapInOneFrameGivesDownThenUp) {
    Scripted s = MakeScripted();
    s.script->Press({1, 1}).Release({1, 1}).EndFrame();
    s.input->BeginFrame(0.016f);
    // Both edges survive within one frame, though the pressed state ends up false. Code that only
    // polls IsPointerPressed would miss such a tap.
    EXPECT_EQ(Phases(*s.input), (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up}));
    EXPECT_TRUE(s.input->WasPointerDownThisFrame());
    EXPECT_TRUE(s.input->WasPointerUpThisFrame());
    EXPECT_FALSE(s.input->IsPointerPressed());
}

TEST(InputSystemTest, FirstTouchWinsUntilItLifts) {
    Scripted s = MakeScripted();
    // Finger 7 owns the pointer from its press until it lifts. Six raw events in the first frame
    // shrink to a Down and a Move, both from finger 7. Finger 8 can take over only with a fresh
    // TouchDown after that.
    s.script->Touch(RawInputKind::TouchDown, 7, {10, 10})
        .Touch(RawInputKind::TouchDown, 8, {500, 500})  // second finger: ignored
        .Touch(RawInputKind::TouchMove, 8, {600, 600})
        .Touch(RawInputKind::TouchMove, 7, {20, 10})
        .Touch(RawInputKind::TouchUp, 8, {600, 600})  // lifting the other finger ends nothing
        .Press({300, 300})                            // nor does the mouse take over
        .EndFrame()
        .Touch(RawInputKind::TouchUp, 7, {25, 10})
        .Touch(RawInputKind::TouchDown, 8, {40, 40})  // now a new press may start
        .EndFrame();
    s.input->BeginFrame(0.016f);
    EXPECT_EQ(Phases(*s.input), (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move}));
    EXPECT_TRUE(s.input->IsPointerPressed());
    EXPECT_EQ(s.input->GetPointerPosition(), glm::vec2(20, 10));
    EXPECT_EQ(s.input->GetPointerSource(), PointerSource::Touch);
    s.input->BeginFrame(0.016f);
    EXPECT_EQ(Phases(*s.input), (std::vector<PointerPhase>{PointerPhase::Up, PointerPhase::Down}));
    // The Up at {25, 10} comes before the new Down in the same frame, so the frame ends at the new
    // finger's position.
    EXPECT_EQ(s.input->GetPointerPosition(), glm::vec2(40, 40));
}

TEST(InputSystemTest, MouseMovesWithoutAPressOnlyTrackThePosition) {
    Scripted s = MakeScripted();
    // The release has no press before it, so it must not produce an Up event.
    s.script->Move({5, 6}).Release({5, 6}).EndFrame();
    s.input->BeginFrame(0.016f);
    EXPECT_TRUE(s.input->GetPointerEvents().empty());
    EXPECT_EQ(s.input->GetPointerPosition(), glm::vec2(5, 6));
}

TEST(InputSystemTest, KeysFocusAndQuit) {
    Scripted s = MakeScripted();
    // The press is never released in the script, so the Up seen in the second frame can come only
    // from losing focus.
    s.script->Press({1, 1})
        .EndFrame()
        .Back()
        .Focus(false)
        .Focus(false)
        .EndFrame()
        .Focus(true)
        .Quit()
        .EndFrame();
    s.input->BeginFrame(0.016f);
    EXPECT_FALSE(s.input->WasBackPressed());
    s.input->BeginFrame(0.016f);
    EXPECT_TRUE(s.input->WasBackPressed());
    EXPECT_TRUE(s.input->WasFocusLost());
    EXPECT_FALSE(s.input->HasFocus());
    EXPECT_TRUE(s.input->WasPointerUpThisFrame()) << "losing focus lifts the pointer";
    EXPECT_FALSE(s.input->IsPointerPressed());
    // One-frame flags and lasting states part here: the back press is gone, while focus and the
    // quit request hold until something changes them.
    s.input->BeginFrame(0.016f);
    EXPECT_FALSE(s.input->WasBackPressed());
    EXPECT_TRUE(s.input->WasFocusGained());
    EXPECT_TRUE(s.input->HasFocus());
    EXPECT_TRUE(s.input->IsQuitRequested());
    s.input->BeginFrame(0.016f);
    EXPECT_TRUE(s.input->IsQuitRequested()) << "a quit request stays";
    EXPECT_FALSE(s.input->WasFocusGained());
}

TEST(InputSystemTest, NonPositiveDpiIsRefused) {
    Scripted s = MakeScripted(100.0f);
    // NaN is listed because it compares false with everything, so a test like dpi <= 0 would let
    // it through. Each refused value must leave the earlier 100 in place.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        s.input->SetDotsPerInch(bad);
        EXPECT_EQ(s.input->GetDotsPerInch(), 100.0f);
    }
}

TEST(InputSystemTest, GetMainIsTheLiveSystem) {
    {
        // Building the system makes it the main one, and leaving this scope destroys it, after
        // which GetMain must return null and not a dangling pointer.
        Scripted s = MakeScripted();
        EXPECT_EQ(InputSystem::GetMain(), s.input.get());
    }
    EXPECT_EQ(InputSystem::GetMain(), nullptr);
}

// Real SDL events pushed into SDL's queue, as the window would deliver them. No window exists, so
// positions are mapped with the fallback screen size (points = pixels), y flipped to point up.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<SdlInputSource>();
        // This size gives the expected positions below: x fractions are scaled by 540, and y is
        // measured up from the bottom of 960.
        source->SetFallbackScreenSize({540, 960});
        input_ = std::make_unique<InputSystem>(std::move(source), 96.0f);
        // SDL's event queue is shared by the whole process, so leftover events would otherwise
        // show up in a test's first frame.
        input_->BeginFrame(0.0f);  // drain whatever SDL queued at start-up
    }
    // SDL copies the event into its queue, so a pointer to the local parameter is enough. A result
    // of 1 means it was queued, 0 that a filter dropped it. A failed ASSERT leaves only this
    // helper, and the test body goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events lay out their fields differently, so
        // only the member that matches the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            // The mouse id is how SDL marks mouse events it makes from touches: they carry
            // SDL_TOUCH_MOUSEID in place of a real mouse's id.
            e.button.which = which;
            e.button.button = button;
        }
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, with y pointing down, unlike the
    // pixel positions of Mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        // SDL sets repeat on the extra key-down events sent while a key is held.
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    std::unique_ptr<InputSystem> input_;
};

TEST_F(SdlInputSourceTest, MouseButtonsMapToPointerPhasesWithYUp) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
    Push(Mouse(SDL_MOUSEMOTION, 120, 160));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT));  // only the left button steers
    input_->BeginFrame(0.016f);
    ASSERT_EQ(Phases(*input_), (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move}));
    // The y axis is flipped against the height of 960: 960 - 60 = 900 here, and 960 - 160 = 800
    // for the move. x passes through unchanged.
    EXPECT_EQ(input_->GetPointerEvents()[0].position, glm::vec2(100, 900));
    EXPECT_EQ(input_->GetPointerPosition(), glm::vec2(120, 800));
    Push(Mouse(SDL_MOUSEBUTTONUP, 120, 160));
    input_->BeginFrame(0.016f);
    EXPECT_TRUE(input_->WasPointerUpThisFrame());
}

TEST_F(SdlInputSourceTest, TouchesMapFromWindowFractionsAndTheirMouseEchoIsDropped) {
    Push(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    // This copies what SDL sends for the finger above, at the same spot: 0.5 * 540 = 270 and 0.25
    // * 960 = 240. Letting it through would report one touch twice.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    Push(Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f));
    Push(Finger(SDL_FINGERMOTION, 3, 0.6f, 0.25f));
    input_->BeginFrame(0.016f);
    ASSERT_EQ(Phases(*input_), (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move}));
    // The fractions become 0.5 * 540 = 270 and 960 - 0.25 * 960 = 720.
    EXPECT_EQ(input_->GetPointerEvents()[0].position, glm::vec2(270, 720));
    EXPECT_EQ(input_->GetPointerSource(), PointerSource::Touch);
    // 0.6 * 540 is 324, but 0.6 has no exact float form, so this check needs a tolerance while the
    // halves and quarters above do not.
    EXPECT_NEAR(input_->GetPointerPosition().x, 324.0f, 1e-3f);
    Push(Mouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID));
    input_->BeginFrame(0.016f);
    EXPECT_TRUE(input_->IsPointerPressed()) << "the echo of the touch does not release it";
    Push(Finger(SDL_FINGERUP, 3, 0.6f, 0.25f));
    input_->BeginFrame(0.016f);
    EXPECT_TRUE(input_->WasPointerUpThisFrame());
}

TEST_F(SdlInputSourceTest, KeysAndApplicationEvents) {
    // One event and the four flags that the frame it arrives in should show, so each row also
    // checks that the other flags stay off.
    struct Case {
        SDL_Event event;
        bool back, debug, focusLost, quit;
    };
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quit has to stay last: a quit request is never taken back, so each row after it would see it
    // as true.
    const Case cases[] = {
        {Key(SDLK_ESCAPE), true, false, false, false},
        {Key(SDLK_AC_BACK), true, false, false, false},
        {Key(SDLK_ESCAPE, true), false, false, false, false},  // key repeat is not a second press
        {Key(SDLK_F3), false, true, false, false},
        {Key(SDLK_a), false, false, false, false},
        {focusLost, false, false, true, false},
        {background, false, false, true, false},
        {quit, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Each round first regains focus in a frame of its own. Without this the background row
        // would start with focus already lost by the row before it, and the frame being checked
        // would hold more than the event under test.
        SDL_Event gained{};
        gained.type = SDL_APP_DIDENTERFOREGROUND;
        Push(gained);
        input_->BeginFrame(0.016f);
        Push(c.event);
        input_->BeginFrame(0.016f);
        EXPECT_EQ(input_->WasBackPressed(), c.back) << c.event.type;
        EXPECT_EQ(input_->WasDebugTogglePressed(), c.debug) << c.event.type;
        EXPECT_EQ(input_->WasFocusLost(), c.focusLost) << c.event.type;
        EXPECT_EQ(input_->IsQuitRequested(), c.quit) << c.event.type;
    }
}

}  // namespace
