// Tests for sequences: placement by append, join, insert and interval, callbacks, loops and yo-yo over
// the whole timeline, kill and complete, and steps that may not join.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/motion/TweenRunner.h"
#include "engine/motion/TweenShortcuts.h"

namespace engine {
namespace {

// Tweens and callbacks capture this and report through position and events; logged gathers the log
// lines. The log is global, so its listener, which also captures this, must go in TearDown before
// the fixture dies.
class TweenSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        listener = Log::AddListener([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        Log::RemoveListener(listener);
        Log::SetEchoToStderr(true);
    }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runner.Update(dt, dt);
    }
    // The setter writes the whole vector, so a tween on one axis has to keep the other two as they
    // are for joined steps to work.
    TweenHandle Axis(int axis, float to, float duration) {
        return TweenAxis(
                   runner, [this] { return position; }, [this](glm::vec3 p) { position = p; }, axis, to,
                   duration)
            .SetEase(Ease::Linear);
    }

    // x: 0 → 10 in 1 s, with y: 0 → 4 in 0.5 s alongside; a 0.5 s pause; a callback; x: on to 20 in 1 s.
    TweenHandle BuildSequence() {
        // The second x step is built while x is still 0, yet it must run from 10 to 20. Its start
        // is therefore read when the step begins, not when it is built.
        auto sequence = runner.CreateSequence();
        sequence.Append(Axis(0, 10.0f, 1.0f).OnComplete([this] { events.push_back("first done"); }))
            .Join(Axis(1, 4.0f, 0.5f))
            .AppendInterval(0.5f)
            .AppendCallback([this] { events.push_back("callback"); })
            .Append(Axis(0, 20.0f, 1.0f))
            .OnComplete([this] { events.push_back("sequence done"); });
        return sequence;
    }

    TweenRunner runner;
    glm::vec3 position{0.0f};
    std::vector<std::string> events;
    std::vector<std::string> logged;
    int listener = 0;
};

TEST_F(TweenSequenceTest, StepsRunWhereTheyWerePlaced) {
    auto sequence = BuildSequence();
    EXPECT_FLOAT_EQ(sequence.GetDuration(), 2.5f);
    struct Check {
        float x, y;
        size_t events;
    };
    // One row per 0.25 s. The event count rises in row 4 as the first step ends, in row 6 at the
    // callback and in row 10 at the end. The second x step starts at 1.5 s, so row 7 shows 12.5.
    const Check checks[] = {
        {2.5f, 2.0f, 0},  {5.0f, 4.0f, 0},  {7.5f, 4.0f, 0},  {10.0f, 4.0f, 1}, {10.0f, 4.0f, 1},
        {10.0f, 4.0f, 2}, {12.5f, 4.0f, 2}, {15.0f, 4.0f, 2}, {17.5f, 4.0f, 2}, {20.0f, 4.0f, 3},
    };
    for (size_t i = 0; i < std::size(checks); ++i) {
        Step(0.25f);
        SCOPED_TRACE(i);
        EXPECT_NEAR(position.x, checks[i].x, 1e-4f);
        EXPECT_NEAR(position.y, checks[i].y, 1e-4f);
        EXPECT_EQ(events.size(), checks[i].events);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"first done", "callback", "sequence done"}));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(runner.CountActive(), 0);
}

TEST_F(TweenSequenceTest, InsertPlacesAStepAtAnAbsoluteTime) {
    auto sequence = runner.CreateSequence();
    // The inserted step covers 0.5 to 1.5 s, overlapping the first and stretching the sequence
    // past it. At 1.0 s it is halfway, so z is 1.
    sequence.Append(Axis(0, 10.0f, 1.0f)).Insert(0.5f, Axis(2, 2.0f, 1.0f));
    EXPECT_FLOAT_EQ(sequence.GetDuration(), 1.5f);
    Step(0.5f);
    EXPECT_NEAR(position.z, 0.0f, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(position.z, 1.0f, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(position, glm::vec3(10.0f, 0.0f, 2.0f));
}

TEST_F(TweenSequenceTest, LoopsReplayAndYoyoRunsTheTimelineBackwards) {
    struct Case {
        LoopType type;
        float x;
        size_t callbacks;
    };
    // At 3.25 s the second pass is 0.75 s in. Restart replays that moment, x = 7.5. Yoyo stands at
    // 2.5 - 0.75 = 1.75 s on the timeline, x = 12.5. The callback fires on forward passes only,
    // hence 2 against 1.
    for (const Case c : {Case{LoopType::Restart, 7.5f, 2}, Case{LoopType::Yoyo, 12.5f, 1}}) {
        for (const bool oneLongFrame : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " long frame " << oneLongFrame);
            position = glm::vec3(0.0f);
            events.clear();
            auto sequence = BuildSequence().SetLoops(2, c.type);
            if (oneLongFrame) {
                Step(3.25f);  // straight into the second pass, skipping the first one's end
            } else {
                Step(0.25f, 13);  // 3.25 s: 0.75 s into the second pass
            }
            EXPECT_NEAR(position.x, c.x, 1e-4f);
            EXPECT_NEAR(position.y, 4.0f, 1e-4f);
            // This reaches 5.0 s, the end of both passes. OnComplete belongs to the whole run, so
            // it fires once, not once per loop.
            Step(0.25f, 7);
            const auto callbacks = std::count(events.begin(), events.end(), std::string("callback"));
            EXPECT_EQ(static_cast<size_t>(callbacks), c.callbacks);
            EXPECT_EQ(std::count(events.begin(), events.end(), std::string("sequence done")), 1);
            EXPECT_NEAR(position.x, c.type == LoopType::Yoyo ? 0.0f : 20.0f, 1e-4f);
            EXPECT_NEAR(position.y, c.type == LoopType::Yoyo ? 0.0f : 4.0f, 1e-4f);
            EXPECT_FALSE(sequence.IsActive());
        }
    }
}

TEST_F(TweenSequenceTest, KillStopsEveryStepAndCompleteJumpsToTheEnd) {
    auto sequence = BuildSequence();
    Step(0.25f);
    sequence.Kill();
    Step(0.25f, 10);
    EXPECT_NEAR(position.x, 2.5f, 1e-4f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(runner.CountActive(), 0);

    position = glm::vec3(0.0f);
    auto completing = BuildSequence();
    Step(0.25f);
    // Completing plays out the rest at once: values land on their ends and the callbacks fire in
    // timeline order, though only 0.25 s has run.
    completing.Kill(true);
    EXPECT_EQ(position, glm::vec3(20.0f, 4.0f, 0.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"first done", "callback", "sequence done"}));
}

TEST_F(TweenSequenceTest, StepsThatCannotJoinAreRefusedWithALogLine) {
    auto running = Axis(0, 1.0f, 1.0f);
    Step(0.1f);
    auto sequence = runner.CreateSequence();
    // A tween that has already ticked cannot join, and the refusal leaves the sequence empty.
    sequence.Append(running);
    EXPECT_FLOAT_EQ(sequence.GetDuration(), 0.0f);

    auto step = Axis(1, 1.0f, 1.0f);
    // A refused Append still returns a usable handle, so the chain goes on. Only the first one
    // adds length: by the second the step has an owner, and a sequence cannot hold itself.
    sequence.Append(step).Append(step).Append(sequence);
    EXPECT_FLOAT_EQ(sequence.GetDuration(), 1.0f);
    // A step belongs to its sequence now: driving it alone is refused.
    step.SetEase(Ease::OutBack).Kill();
    EXPECT_TRUE(step.IsActive());
    EXPECT_GE(logged.size(), 4u);

    // An endless step plays once.
    auto endless = runner.CreateSequence();
    endless.Append(Axis(2, 3.0f, 1.0f).SetLoops(-1));
    EXPECT_FLOAT_EQ(endless.GetDuration(), 1.0f);
}

TEST_F(TweenSequenceTest, ADeadStepStopsAloneAndTheRestGoesOn) {
    bool alive = true;
    float other = 0.0f;
    auto sequence = runner.CreateSequence();
    // The target is a key plus a test of whether it still lives. Once that turns false, x stays at
    // the 5 it reached at 0.5 s, while the joined step and the sequence's own callback go on.
    sequence.Append(Axis(0, 10.0f, 1.0f).SetTarget(&alive, [&alive] { return alive; }))
        .Join(TweenTo<float>(
                  runner, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
                  .SetEase(Ease::Linear))
        .OnComplete([this] { events.push_back("sequence done"); });
    Step(0.5f);
    alive = false;
    Step(0.25f, 2);
    EXPECT_NEAR(position.x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"sequence done"});
}

TEST_F(TweenSequenceTest, KillByTargetReachesStepsInsideASequence) {
    const int key = 0;
    auto sequence = runner.CreateSequence();
    sequence.Append(Axis(0, 10.0f, 1.0f).SetTarget(&key)).Append(Axis(1, 10.0f, 1.0f));
    Step(0.5f);
    // Only the address of key matters. The count covers the one step, not its sequence; the next
    // step keeps its place from 1.0 to 2.0 s and still runs to 10.
    EXPECT_EQ(runner.KillTweensOf(&key), 1);
    Step(0.5f, 3);
    EXPECT_NEAR(position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(position.y, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
