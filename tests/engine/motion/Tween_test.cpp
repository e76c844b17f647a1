// Tests for tweens on plain values: eases, values at chosen times, delays, loops and yo-yo, kill and
// complete (by handle and by target), time scale 0 against real time, dead targets, restart with new
// values, and callbacks that change the runner while it ticks.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/motion/Ease.h"
#include "engine/motion/TweenRunner.h"
#include "engine/motion/TweenShortcuts.h"

namespace engine {
namespace {

// Drives a TweenRunner by hand and checks what its tweens write into plain variables. Each test
// gets a fresh fixture, so the runner starts empty and value starts at zero. A test builds tweens
// from getter and setter lambdas, advances both clocks through Step, then compares the variable
// with a hand-worked number. The lambdas often capture test locals by reference, and the runner
// outlives those locals, so it must be ticked only inside the test body.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override { Log::SetEchoToStderr(true); }

    // Game time and real time advance together unless the game is frozen.
    void Step(float dt, int frames = 1, float timeScale = 1.0f) {
        // Each frame is a separate Update, with scaled time first and real time second. A
        // timeScale of 0 therefore passes zero game time while real time still moves by dt.
        for (int i = 0; i < frames; ++i)
            runner.Update(dt * timeScale, dt);
    }

    // The lambdas reach the fixture's value through this, so two unfinished tweens from here would
    // both write the same float. No ease is set, so kDefaultEase applies unless the caller chains
    // SetEase.
    TweenHandle FloatTween(float to, float duration) {
        return TweenTo<float>(
            runner, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }

    TweenRunner runner;
    float value = 0.0f;
};

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The numbers follow the usual ease formulas. Out-quad at 0.25 is 1 - 0.75² = 0.4375, and
    // in-out-cubic at 0.75 is 1 - 4 · 0.25³ = 0.9375. Out-bounce is sampled twice to reach two of
    // its arcs: at 0.2 it is 7.5625 · 0.2² = 0.3025, while 0.5 lies in the second arc.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},   {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce, Ease::OutElastic}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // The start allows a tiny error because some formulas, such as out-back, reach zero by
        // cancelling larger terms.
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 7.0f), 1.0f);  // clamped
        EXPECT_NEAR(EvaluateEase(ease, -2.0f), 0.0f, 1e-6f);
    }
    // Out-back overshoots; the default is out-quad.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, ValuesAtChosenTimesFollowTheEase) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutCubic, Ease::OutBack, Ease::OutBounce}) {
        SCOPED_TRACE(static_cast<int>(ease));
        value = 2.0f;
        FloatTween(12.0f, 2.0f).SetEase(ease);
        // Four steps of 0.5 s cover the 2 s duration. With out-quad the first one gives 2 + 10 ·
        // 0.4375 = 6.375. Out-back is above 12 at the halfway point, so the value must not be
        // clamped to the target range.
        for (int quarter = 1; quarter <= 4; ++quarter) {
            Step(0.5f);
            EXPECT_NEAR(value, 2.0f + 10.0f * EvaluateEase(ease, quarter * 0.25f), 1e-4f) << quarter;
        }
        // A finished tween has to leave the runner, or it could still compete for value when the
        // next ease starts.
        EXPECT_EQ(runner.CountActive(), 0);
    }
    // Without an ease the default applies.
    value = 0.0f;
    FloatTween(1.0f, 1.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, EndsExactlyOnTargetAndCompletesOnce) {
    int completions = 0;
    int updates = 0;
    glm::vec3 position(1.0f, 2.0f, 3.0f);
    TweenTo<glm::vec3>(
        runner, [&] { return position; }, [&](glm::vec3 p) { position = p; }, glm::vec3(4.0f, -2.0f, 9.0f),
        0.3f)
        .OnComplete([&] { ++completions; })
        .OnUpdate([&] { ++updates; });
    // At 1/60 s a frame, 0.3 s takes 18 frames. The finishing frame counts as an update too, and
    // the other 42 frames must add neither an update nor a completion.
    Step(1.0f / 60.0f, 60);
    // Exact comparison on purpose: the last write has to be the end value itself, not an
    // interpolation that lands close to it.
    EXPECT_EQ(position, glm::vec3(4.0f, -2.0f, 9.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 18);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItBegins) {
    FloatTween(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 6.0f;  // someone else moves it during the delay
    // This step uses up the rest of the 0.5 s delay, so the tween begins from 6.
    Step(0.25f);
    Step(0.5f);
    // Halfway from 6 to 10 is 8. A start value captured at creation would give 5 instead.
    EXPECT_NEAR(value, 8.0f, 1e-5f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        // The total number of passes, with -1 for endless.
        int loops;
        LoopType type;
        float atTime;
        float expected;
        bool complete;
    };
    // Each pass lasts 1 s and covers 0 to 10. On yoyo every second pass runs backwards: at 1.25 s
    // the second pass is a quarter done, giving 10 - 2.5 = 7.5. An even number of yoyo passes
    // therefore ends on 0 and an odd number on 10. At 50.25 s fifty passes are over, so the next
    // one runs forward and reads 2.5.
    const Case cases[] = {
        {3, LoopType::Restart, 1.25f, 2.5f, false},    {3, LoopType::Restart, 3.5f, 10.0f, true},
        {2, LoopType::Yoyo, 0.75f, 7.5f, false},       {2, LoopType::Yoyo, 1.25f, 7.5f, false},
        {2, LoopType::Yoyo, 2.5f, 0.0f, true},         {3, LoopType::Yoyo, 3.0f, 10.0f, true},
        {-1, LoopType::Yoyo, 5.5f, 5.0f, false},       {-1, LoopType::Yoyo, 50.25f, 2.5f, false},
        {-1, LoopType::Restart, 100.25f, 2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " " << static_cast<int>(c.type) << " " << c.atTime);
        value = 0.0f;
        int completions = 0;
        auto handle = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        // The small margin keeps a t that has reached atTime from adding one more step. For 1.25
        // the loop runs at 0, 0.25, 0.5, 0.75 and 1.0, which is five steps.
        for (float t = 0.0f; t < c.atTime - 1e-4f; t += 0.25f)
            Step(0.25f);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_EQ(handle.IsActive(), !c.complete);
        // Unfinished and endless tweens must go before the next case: they would keep writing
        // value, and their callback refers to this iteration's completions.
        runner.KillAll();
    }
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    int completions = 0;
    auto plain = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step(0.5f);
    // A plain Kill leaves the value where the last step put it, here 5, and skips OnComplete.
    plain.Kill();
    Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(plain.IsActive());
    // A stale handle is harmless.
    plain.Kill(true);
    plain.SetEase(Ease::OutBack).Restart();
    EXPECT_EQ(completions, 0);

    auto completing = FloatTween(20.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(0.1f);
    // Kill(true) writes the end value and runs OnComplete inside the call, without waiting for a
    // tick. The later step checks that completion is not reported a second time.
    completing.Kill(true);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(completions, 1);
    Step(1.0f);
    EXPECT_EQ(completions, 1);

    // Completing an endless loop stops at the end of a pass.
    value = 0.0f;
    // No step has run yet, so the pass being completed is the forward one and the value lands on
    // 3, not back on 0.
    FloatTween(3.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).Kill(true);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    int a = 0, b = 0;
    float other = 0.0f;
    // Only the addresses matter, as keys for finding tweens. The equal values show that targets
    // are not compared by content.
    const int keyA = 0, keyB = 0;
    FloatTween(10.0f, 1.0f).SetTarget(&keyA).OnComplete([&] { ++a; });
    TweenTo<float>(
        runner, [&] { return other; }, [&](float v) { other = v; }, 4.0f, 1.0f)
        .SetTarget(&keyB)
        .OnComplete([&] { ++b; });
    EXPECT_EQ(runner.CountTweensOf(&keyA), 1);
    Step(0.5f);
    EXPECT_EQ(runner.CompleteTweensOf(&keyA), 1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(runner.KillTweensOf(&keyB), 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(runner.CountActive(), 0);
    EXPECT_EQ(runner.KillTweensOf(nullptr), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeOnly) {
    float game = 0.0f, real = 0.0f;
    TweenTo<float>(
        runner, [&] { return game; }, [&](float v) { game = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    TweenTo<float>(
        runner, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::RealTime);
    int realCalls = 0, gameCalls = 0;
    DelayedCall(runner, 0.5f, [&] { ++realCalls; });
    DelayedCall(
        runner, 0.5f, [&] { ++gameCalls; }, false);
    // Both clocks reach 0.5 s here. The two frozen frames that follow add 0.5 s of real time only,
    // which leaves the game tween at half and finishes the real one.
    Step(0.25f, 2);
    Step(0.25f, 2, 0.0f);
    EXPECT_NEAR(game, 0.5f, 1e-5f);
    EXPECT_NEAR(real, 1.0f, 1e-5f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 1);

    realCalls = gameCalls = 0;
    // Without the last argument a delayed call counts real time; false puts it on game time. The
    // first round fired both together, so this one starts frozen to tell them apart.
    DelayedCall(runner, 0.5f, [&] { ++realCalls; });
    DelayedCall(
        runner, 0.5f, [&] { ++gameCalls; }, false);
    Step(0.25f, 4, 0.0f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    // The waiting game-time call kept its full 0.5 s through the freeze and fires after these two
    // frames.
    Step(0.25f, 2);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenUntouched) {
    struct Target {
        glm::vec3 scale{1.0f};
    };
    auto target = std::make_shared<Target>();
    // Captured as a weak pointer so that the liveness check does not itself keep the target alive.
    // A shared pointer in the lambda would make reset below free nothing.
    std::weak_ptr<Target> watch = target;
    Target* raw = target.get();
    int completions = 0;
    TweenTo<glm::vec3>(
        runner, [raw] { return raw->scale; }, [raw](glm::vec3 s) { raw->scale = s; }, glm::vec3(3.0f), 1.0f)
        .SetTarget(raw, [watch] { return !watch.expired(); })
        .OnComplete([&] { ++completions; });
    Step(0.5f);
    EXPECT_GT(raw->scale.x, 1.0f);
    target.reset();  // the setter would now write into freed memory
    // These two steps run past the 1 s duration, so a missing completion comes from the liveness
    // check and not from too little time.
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner.CountActive(), 0);
    // Completing by target after death must not touch it either.
    EXPECT_EQ(runner.CompleteTweensOf(raw), 0);
}

TEST_F(TweenTest, RestartWithNewValuesReusesAKeptCountUp) {
    std::vector<int> shown;
    auto counter = TweenCount(
                       runner, 0, 10, [&](int v) { shown.push_back(v); }, 0.3f)
                       .SetAutoKill(false)
                       .SetEase(Ease::Linear);
    Step(0.05f, 10);
    EXPECT_EQ(shown.back(), 10);
    EXPECT_TRUE(counter.IsActive());
    EXPECT_TRUE(counter.IsComplete());
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i - 1], shown[i]);

    shown.clear();
    EXPECT_TRUE(counter.ChangeValues(10, 25, 0.3f));
    // The value type has to match the tween's own. The refused call returns false and must leave
    // the 10 to 25 run just set up unchanged.
    EXPECT_FALSE(counter.ChangeValues(1.0f, 2.0f));  // not a float tween
    Step(0.05f, 10);
    // After the first 0.05 s the count would already stand at 12.5, so a front of 10 shows that
    // the start value itself was written.
    EXPECT_EQ(shown.front(), 10);
    EXPECT_EQ(shown.back(), 25);
    EXPECT_TRUE(counter.IsComplete());
}

TEST_F(TweenTest, ChangeEndValueStartsFromTheCurrentValue) {
    auto handle = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(0.5f, 2);
    EXPECT_EQ(value, 10.0f);
    value = 4.0f;
    // The new run starts from the 4 set by hand and takes 2 s, so it is at 6 after one second.
    // Starting from the old 0 would give 4.
    EXPECT_TRUE(handle.ChangeEndValue(8.0f, 2.0f));
    Step(1.0f);
    EXPECT_NEAR(value, 6.0f, 1e-5f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheRunnerTicks) {
    float second = 0.0f;
    TweenHandle other = TweenTo<float>(
        runner, [&] { return second; }, [&](float v) { second = v; }, 5.0f, 10.0f);
    TweenHandle spawned;
    FloatTween(1.0f, 0.1f).OnComplete([&] {
        other.Kill();
        runner.KillAll();  // itself included, mid-tick
        // Created after KillAll, so it survives it; in the other order it would be killed as well.
        spawned = FloatTween(2.0f, 0.1f).SetEase(Ease::Linear);
    });
    Step(0.1f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(value, 1.0f);  // the new tween waits for the next tick
    Step(0.1f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(runner.CountActive(), 0);
}

TEST_F(TweenTest, AxisTweensOnOneVectorCombine) {
    glm::vec3 position(1.0f, 1.0f, 1.0f);
    // Both tweens share this getter and setter for the whole vector. Each must re-read the vector
    // and change only its own component, or it would undo the other's progress.
    auto get = [&] { return position; };
    auto set = [&](glm::vec3 p) { position = p; };
    TweenAxis(runner, get, set, 0, 5.0f, 1.0f).SetEase(Ease::Linear);
    TweenAxis(runner, get, set, 1, -3.0f, 0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_NEAR(position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(position.y, -1.0f, 1e-5f);
    Step(0.25f, 3);
    EXPECT_EQ(position, glm::vec3(5.0f, -3.0f, 1.0f));
}

TEST_F(TweenTest, RotateByTurnsAboutWorldOrLocalAxes) {
    glm::quat rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // forward now -Y
    const glm::quat start = rotation;
    auto get = [&] { return rotation; };
    auto set = [&](glm::quat q) { rotation = q; };
    TweenRotateBy(runner, get, set, {0.0f, 360.0f, 0.0f}, 0.5f, RotateSpace::World).SetEase(Ease::Linear);
    // A quarter of the duration, so 90 of the 360 degrees. Start and end orientation are the same,
    // so blending between the two would not move at all; the angle itself has to be tweened.
    Step(0.125f);
    // A quarter of a full world-Y turn: the local up (+Y → +Z after the tilt) now points at +X.
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    Step(0.125f, 3);
    // A quaternion and its negative describe the same rotation, and a full turn flips the sign,
    // hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(rotation, start)), 1.0f, 1e-5f);  // a full turn, not the short way

    rotation = start;
    TweenRotateBy(runner, get, set, {0.0f, 90.0f, 0.0f}, 0.5f, RotateSpace::Local).SetEase(Ease::Linear);
    Step(0.5f);
    // About the tilted local Y (world +Z): local forward -Y turns to world +X.
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // A turn about world Y would leave a forward of -Y where it is and give x = 0, so this tells
    // the two spaces apart.
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, PunchSwingsAndSettlesOnTheStart) {
    struct Case {
        int vibrato;
        // At 0 the swing stays on the punch's side of the start; at 1 it also swings past the
        // start to the other side.
        float elasticity;
    };
    for (const Case c : {Case{10, 1.0f}, Case{3, 1.0f}, Case{10, 0.0f}}) {
        SCOPED_TRACE(c.vibrato * 10 + c.elasticity);
        glm::vec3 scale(2.0f);
        float highest = 2.0f, lowest = 2.0f;
        TweenPunch(
            runner, [&] { return scale; }, [&](glm::vec3 s) { scale = s; }, glm::vec3(0.5f), 0.5f, c.vibrato,
            c.elasticity);
        // Sixty steps of 0.01 s outlast the 0.5 s punch, so the final value is included. The
        // highest point may reach start plus punch, 2.5, but not pass it.
        for (int i = 0; i < 60; ++i) {
            Step(1.0f / 100.0f);
            highest = std::max(highest, scale.x);
            lowest = std::min(lowest, scale.x);
        }
        EXPECT_EQ(scale, glm::vec3(2.0f));
        EXPECT_LE(highest, 2.5f + 1e-5f);
        EXPECT_GT(highest, 2.3f);
        if (c.elasticity == 0.0f) {
            EXPECT_GE(lowest, 2.0f - 1e-5f);
        } else {
            EXPECT_LT(lowest, 1.85f);
        }
    }
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndEndsOnTheStart) {
    const glm::vec3 home(1.0f, 2.0f, 3.0f);
    glm::vec3 position = home;
    std::vector<float> offsets;
    runner.SetRandomSeed(7);
    TweenShake(
        runner, [&] { return position; }, [&](glm::vec3 p) { position = p; }, 0.7f, glm::vec3(0.2f), 50,
        90.0f, true);
    for (int i = 0; i < 70; ++i) {
        Step(0.01f);
        offsets.push_back(glm::length(position - home));
    }
    Step(0.01f);  // seventy float steps fall a hair short of 0.7 s
    EXPECT_EQ(position, home);
    // Early is the largest offset in the first 20 steps and late the largest from step index 50
    // on. The steps between count as 0 for late, so they cannot hide a missing fade.
    float early = 0.0f, late = 0.0f;
    for (size_t i = 0; i < offsets.size(); ++i) {
        // Each axis may move by up to 0.2, so the diagonal limit is 0.2 · √3, about 0.346.
        EXPECT_LE(offsets[i], 0.2f * std::sqrt(3.0f) + 1e-5f);
        (i < 20 ? early : late) = std::max(i < 20 ? early : late, i < 20 || i >= 50 ? offsets[i] : 0.0f);
    }
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, early * 0.6f);

    // The same seed shakes the same way.
    std::vector<float> again;
    position = home;
    // The first shake has advanced the runner's random state, so it must be seeded again. With the
    // same steps the offsets then match exactly, not just closely.
    runner.SetRandomSeed(7);
    TweenShake(
        runner, [&] { return position; }, [&](glm::vec3 p) { position = p; }, 0.7f, glm::vec3(0.2f), 50,
        90.0f, true);
    for (int i = 0; i < 70; ++i) {
        Step(0.01f);
        again.push_back(glm::length(position - home));
    }
    EXPECT_EQ(again, offsets);
}

TEST_F(TweenTest, FadeChangesOnlyAlpha) {
    glm::vec4 colour(0.2f, 0.4f, 0.6f, 1.0f);
    TweenFade(
        runner, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Step(0.25f);
    // The fade has to re-read the colour on each step and replace only alpha; writing back the
    // colour seen at the start would restore the old red.
    colour.r = 0.9f;  // a colour change during the fade is kept
    Step(0.25f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(colour.r, 0.9f);
    Step(0.5f);
    EXPECT_EQ(colour, glm::vec4(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTest, PausePlayAndRestart) {
    auto handle = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    handle.Pause();
    EXPECT_FALSE(handle.IsPlaying());
    // Half a second passes while paused and does not count towards the tween, which later goes on
    // from 2.5.
    Step(0.5f);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    handle.Play();
    Step(0.25f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    handle.Restart();
    // Restart writes the remembered start value at once, before any step, and does not take the
    // current 5 as a new start.
    EXPECT_NEAR(value, 0.0f, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
