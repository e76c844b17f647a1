// Messages by name and multicast events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

// Messages are sent to components by name and events are fired through listener lists, and the
// tests check who heard what and in which order. Message handlers write the object's name and the
// message to a shared list that the fixture clears before each test, while the event tests record
// into local variables. The last test captures the log and checks how repeated lines are folded
// into counts.
std::vector<std::string> gHeard;

struct Listener : Component {
    static constexpr const char* kTypeName = "MsgListener";
    void OnSnakeIsClose() { gHeard.push_back(gameObject()->name() + ":close"); }
    void OnHit(int damage) { gHeard.push_back(gameObject()->name() + ":hit" + std::to_string(damage)); }
    static void Reflect(TypeBuilder<Listener>& b) {
        // A name reaches a handler through this registration. OnHit takes an int, and the argument
        // of a send is checked against that type at run time.
        b.Message("OnSnakeIsClose", &Listener::OnSnakeIsClose).Message("OnHit", &Listener::OnHit);
    }
};
struct Deaf : Component {};

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { gHeard.clear(); }
    testkit::TestWorld tw;
};

TEST_F(MessagesTest, SendReachesEveryHandlerOfTheObjectAndSkipsOthers) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Deaf>();
    go->AddComponent<Listener>();
    go->AddComponent<Listener>()->SetEnabled(false);  // disabled components still hear messages
    go->SendMessage("OnSnakeIsClose");
    go->SendMessage("NoSuchMessage");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"A:close", "A:close"}));
}

TEST_F(MessagesTest, BroadcastWalksTheActiveSubtree) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* off = GameObject::Create("Off", root->transform());
    for (GameObject* go : {root, a, b, off})
        go->AddComponent<Listener>();
    // The listener on Off stays attached, but the broadcast passes over its inactive branch. The
    // others hear it from the root downwards.
    off->SetActive(false);
    root->BroadcastMessage("OnHit", 3);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"Root:hit3", "A:hit3", "B:hit3"}));
}

TEST_F(MessagesTest, WrongArgumentTypeIsLoggedNotCalled) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Listener>();
    go->SendMessage("OnHit", std::string("three"));
    EXPECT_TRUE(gHeard.empty());
    EXPECT_TRUE(tw.log.Contains("SendMessage 'OnHit'"));
}

TEST(EventTest, FiringUsesTheListAsItWasWhenFiringBegan) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Captured by reference because the first listener is added before this id exists; it is
    // filled in before the event fires.
    ListenerId second = 0;
    ev.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        ev.Add([&](int) { calls.push_back("late"); });  // hears only the next firing
        ev.Remove(second);                              // still called in this firing
    });
    second = ev.Add([&](int) { calls.push_back("second"); });
    ev.Fire(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second"}));
    calls.clear();
    ev.Fire(2);
    // The first firing left one late listener, so one is heard here. This firing adds another,
    // which would wait for a third, and removes second again, whose id is already gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late"}));
}

TEST(EventTest, SnapshotFiredLaterSkipsDeadOwners) {
    Event<> ev;
    int calls = 0;
    bool alive = true;
    // The second callable reports whether the owner is alive. The snapshot asks it when it fires,
    // not when it is taken, so turning alive off in between silences the call.
    ev.Add([&] { ++calls; }, [&] { return alive; });
    auto snapshot = ev.Take();
    ev.Add([&] { calls += 10; });  // after the snapshot: not in it
    alive = false;
    snapshot.Fire();
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST(LogRepeatsTest, ARepeatedErrorIsWrittenOnceThenAsACount) {
    testkit::LogCapture log;
    for (int i = 0; i < 1420; ++i) {
        engine::Log::Error("PreferenceStore: could not write");
        // True at i = 0, 100 and so on to 1400, which makes 15 warnings. The tenth comes at i =
        // 900, before the thousandth error at i = 999, and the expected lines follow that order.
        if (i % 100 == 0) engine::Log::Warning("a different line");
    }
    engine::Log::Info("info lines are never folded");
    engine::Log::Info("info lines are never folded");
    // Counts are written at 10, 100 and 1000 repeats. The flush adds the totals reached since
    // then, 15 and 1420.
    engine::Log::FlushRepeats();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "PreferenceStore: could not write",
                               "a different line",
                               "PreferenceStore: could not write (10 times in all)",
                               "PreferenceStore: could not write (100 times in all)",
                               "a different line (10 times in all)",
                               "PreferenceStore: could not write (1000 times in all)",
                               "info lines are never folded",
                               "info lines are never folded",
                               "a different line (15 times in all)",
                               "PreferenceStore: could not write (1420 times in all)",
                           }));
}

}  // namespace
