// Routines: every wait, time scale 0 against real time, nesting, stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Time.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

// Drives coroutines frame by frame through a test world and checks in which frame each one
// resumes. A test starts routines on one shared runner object, advances the world with tw.Step,
// then compares what the routines appended to a log or added to a counter. The body up to the
// first wait runs inside StartCoroutine, before any step, so entries and ticks made there are
// already visible. Expected frame numbers count from the start of the test and rest on a frame
// length of 0.02 s.
struct Runner : Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    // Must stay the first member: members are built in declaration order, and the runner's
    // initialiser below already creates a GameObject.
    testkit::TestWorld tw;
    Runner* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    std::vector<std::string> log;
};

// Frame (1-based) in which a routine that starts before frame 1 passes its wait; 50 fps, 0.02 s step.
struct WaitCase {
    const char* name;
    // Takes the log by reference and returns the routine unstarted, so one table can hold all the
    // wait functions.
    std::function<Routine(std::vector<std::string>&)> make;
    int64_t expectedFrame;
};

// The reference is kept across the wait, so the log must outlive the routine; the fixture's member
// does. At 0.02 s a frame, 0.1 s has passed in frame 5.
Routine AfterSeconds(std::vector<std::string>& log) {
    co_await WaitForSeconds{0.1f};
    log.push_back(std::to_string(Time::frameCount()));
}
Routine AfterRealSeconds(std::vector<std::string>& log) {
    co_await WaitForSecondsRealtime{0.1f};
    log.push_back(std::to_string(Time::frameCount()));
}
Routine AfterFrame(std::vector<std::string>& log) {
    co_await WaitForNextFrame{};
    log.push_back(std::to_string(Time::frameCount()));
}
Routine AfterFixed(std::vector<std::string>& log) {
    co_await WaitForFixedUpdate{};
    log.push_back(std::to_string(Time::frameCount()));
}
Routine AfterEndOfFrame(std::vector<std::string>& log) {
    co_await WaitForEndOfFrame{};
    log.push_back(std::to_string(Time::frameCount()));
}
// The condition first holds in frame 3, and the routine goes on in that same frame, not in the one
// after.
Routine AfterCondition(std::vector<std::string>& log) {
    co_await WaitUntil{[] { return Time::frameCount() >= 3; }};
    log.push_back(std::to_string(Time::frameCount()));
}
// The reverse of WaitUntil: the wait lasts while the condition is true, so it ends in frame 4, the
// first where "less than 4" fails.
Routine WhileCondition(std::vector<std::string>& log) {
    co_await WaitWhile{[] { return Time::frameCount() < 4; }};
    log.push_back(std::to_string(Time::frameCount()));
}

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheExpectedFrame) {
    runner->StartCoroutine(GetParam().make(log));
    EXPECT_TRUE(log.empty()) << "runs synchronously only up to the first wait";
    // Ten frames go well past the latest expected frame, 5, so a routine resumed twice would show
    // up as a second entry.
    tw.Step(10);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], std::to_string(GetParam().expectedFrame));
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(WaitCase{"Seconds", AfterSeconds, 5}, WaitCase{"RealSeconds", AfterRealSeconds, 5},
                      WaitCase{"NextFrame", AfterFrame, 1}, WaitCase{"FixedStep", AfterFixed, 1},
                      WaitCase{"EndOfFrame", AfterEndOfFrame, 1}, WaitCase{"Until", AfterCondition, 3},
                      WaitCase{"While", WhileCondition, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// During 20 frames at scale 0 only the real-time wait ends, in frame 5. After the scale returns to
// 1, the fixed step comes in frame 21, and the scaled wait, which had gathered no time so far,
// needs its full five frames and ends in frame 25.
TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsAndFixedStepsButNotRealTime) {
    runner->StartCoroutine(AfterSeconds(log));
    runner->StartCoroutine(AfterRealSeconds(log));
    runner->StartCoroutine(AfterFixed(log));
    Time::SetTimeScale(0);
    tw.Step(20);
    EXPECT_EQ(log, (std::vector<std::string>{"5"}));
    EXPECT_EQ(Time::fixedStepCount(), 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(1);
    tw.Step(6);
    EXPECT_EQ(log, (std::vector<std::string>{"5", "21", "25"}));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await WaitForNextFrame{};
    co_await WaitForNextFrame{};
    log.push_back("child end " + std::to_string(Time::frameCount()));
}
Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent end " + std::to_string(Time::frameCount()));
}

// The child passes two waits and ends in frame 2; the parent's line carries the same number
// because it resumes without waiting for another frame.
TEST_F(RoutineTest, WaitingForAnotherRoutineStartsItAtOnceAndResumesWhenItEnds) {
    runner->StartCoroutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    tw.Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end 2", "parent end 2"}));
}

// The name is taken by value so that the coroutine keeps its own copy; a reference to the caller's
// temporary string could dangle after the wait.
Routine Leaf(std::vector<std::string>& log, std::string name) {
    co_await WaitForNextFrame{};
    log.push_back(name + " " + std::to_string(Time::frameCount()));
}
Routine Middle(std::vector<std::string>& log) {
    co_await Leaf(log, "leaf a");
    // A second child once the first is done: the unwinding must stop here and wait for it.
    co_await Leaf(log, "leaf b");
    log.push_back("middle " + std::to_string(Time::frameCount()));
}
Routine Top(std::vector<std::string>& log) {
    co_await Middle(log);
    log.push_back("top " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AFinishedGrandchildHandsBackThroughEveryParentInTheSameTick) {
    runner->StartCoroutine(Top(log));
    EXPECT_TRUE(log.empty());
    tw.Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf a 1"}));
    tw.Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf a 1", "leaf b 2", "middle 2", "top 2"}));
    // Further frames must add nothing: a finished chain is not resumed again.
    tw.Step(3);
    EXPECT_EQ(log.size(), 4u);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitForNextFrame{};
    }
}

// Each counter is 1 right after the start. Routine a gains two in the first two frames and stops
// at 3, while b runs all four and reaches 5.
TEST_F(RoutineTest, StopOneStopAllAndDeactivation) {
    int a = 0, b = 0;
    Coroutine ca = runner->StartCoroutine(Forever(a));
    runner->StartCoroutine(Forever(b));
    tw.Step(2);
    runner->StopCoroutine(ca);
    tw.Step(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    runner->SetEnabled(false);  // disabling the component keeps its routines
    tw.Step(1);
    EXPECT_EQ(b, 6);
    runner->gameObject()->SetActive(false);  // deactivation stops them
    // Reactivating at once shows that the routines were dropped, not paused: b stays at 6.
    runner->gameObject()->SetActive(true);
    tw.Step(3);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

Routine StopsItself(Runner* self, int& after) {
    co_await WaitForNextFrame{};
    self->StopAllCoroutines();
    ++after;  // the current run finishes; the routine is dropped at its next wait
    co_await WaitForNextFrame{};
    ++after;
}

// The first routine reaches its first increment in frame 1 and never the second. The second one
// ticks once on starting, and its object is destroyed before a frame could resume it.
TEST_F(RoutineTest, StoppingFromInsideIsSafeAndDestroyEndsRoutines) {
    int after = 0;
    runner->StartCoroutine(StopsItself(runner, after));
    tw.Step(4);
    EXPECT_EQ(after, 1);
    int ticks = 0;
    runner->StartCoroutine(Forever(ticks));
    Destroy(runner->gameObject());
    tw.Step(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    int ticks = 0;
    runner->gameObject()->SetActive(false);
    // The returned handle tests false and the body has not run even to its first wait, so ticks
    // stays 0.
    EXPECT_FALSE(runner->StartCoroutine(Forever(ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(tw.log.Contains("is inactive"));
}

}  // namespace
