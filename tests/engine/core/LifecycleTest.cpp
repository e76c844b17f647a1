// Lifecycle: hook order, activation, destroy timing and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

// Each hook of a recording component appends its id and the hook's name to one shared list, which
// the tests compare with the exact sequence they expect. A test builds its objects, often clears
// the list to drop the setup calls, then steps the world or changes activation and reads what was
// added. The list outlives a test, so the fixture clears it before each one. Ids pass through a
// second global because a component takes its id while it is being constructed.
std::vector<std::string> gCalls;
std::string gNextId = "r";

class Recorder : public Component {
public:
    std::string id = gNextId;
    // Both callbacks run after their hook is logged, so a test can create or destroy objects from
    // inside a hook and the list still shows that hook first.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    void Awake() override {
        gCalls.push_back(id + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void Update() override {
        gCalls.push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

// The id is set before AddComponent, since an active object awakes inside it.
Recorder* AddRecorder(GameObject* go, std::string id) {
    gNextId = std::move(id);
    return go->AddComponent<Recorder>();
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    testkit::TestWorld tw;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "a");
    EXPECT_EQ(gCalls, (Calls{"a.Awake", "a.OnEnable"}));
    gCalls.clear();
    // Start waits for the first step, and there it comes even before FixedUpdate.
    tw.Step();
    EXPECT_EQ(gCalls, (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndAwakesOnce) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    AddRecorder(go, "a");
    tw.Step();
    EXPECT_TRUE(gCalls.empty());
    go->SetActive(true);
    // Switching off and on again shows that Awake is not repeated: the second activation adds
    // OnEnable alone. No step follows, so Start is absent.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(gCalls, (Calls{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverUpdates) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Recorder* r = AddRecorder(go, "a");
    r->SetEnabled(false);
    go->SetActive(true);
    // Two frames pass with Awake as the sole call. Start waits for the component to be enabled,
    // not just for its object to be active.
    tw.Step(2);
    EXPECT_EQ(gCalls, (Calls{"a.Awake"}));
    r->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(gCalls,
              (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateJoinsNextFrame) {
    GameObject* go = GameObject::Create("A");
    Recorder* a = AddRecorder(go, "a");
    tw.Step();
    gCalls.clear();
    a->onUpdate = [](Recorder& self) {
        AddRecorder(GameObject::Create("B"), "b");
        // Clears the callback after one run, so the second step does not create another b.
        self.onUpdate = nullptr;
    };
    tw.Step();
    // b awakes inside the call that creates it, hence between a.Update and a.LateUpdate, but it
    // gets no LateUpdate of its own in this frame.
    EXPECT_EQ(gCalls, (Calls{"a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    gCalls.clear();
    tw.Step();
    // Each phase runs for both objects before the next phase begins, with a ahead of b.
    EXPECT_EQ(gCalls, (Calls{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                             "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringOwnUpdateTakesEffectAtEndOfFrame) {
    GameObject* go = GameObject::Create("A");
    Recorder* a = AddRecorder(go, "a");
    Ref<GameObject> ref = go;
    Ref<Recorder> cref = a;
    tw.Step();
    gCalls.clear();
    a->onUpdate = [&](Recorder& self) {
        Destroy(self.gameObject());
        Destroy(self.gameObject());  // twice is harmless
        EXPECT_TRUE(ref) << "still there until the end of the frame";
    };
    tw.Step();
    // a.LateUpdate is missing: once marked, the object gets no further phase hooks, though its
    // handles hold until the frame ends.
    EXPECT_EQ(gCalls, (Calls{"a.FixedUpdate", "a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(tw.world().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, HandleOfReusedSlotStaysAbsent) {
    GameObject* first = GameObject::Create("First");
    Ref<GameObject> stale = first;
    // Frees the object at once instead of at the end of the frame, so Second can take its slot.
    // The handle must therefore tell two occupants of one slot apart.
    tw.world().DestroyImmediate(first);
    GameObject* second = GameObject::Create("Second");  // likely takes the freed slot
    EXPECT_FALSE(stale);
    EXPECT_TRUE(Ref<GameObject>(second));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndComponentDestroyKeepsObject) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    AddRecorder(parent, "p");
    Recorder* c = AddRecorder(child, "c");
    Ref<GameObject> childRef = child;
    tw.Step();
    gCalls.clear();
    Destroy(c);
    tw.Step();
    EXPECT_TRUE(childRef);
    EXPECT_EQ(child->GetComponent<Recorder>(), nullptr);
    // Drops what the step above logged. The child has no recorder left, so the final list can hold
    // hooks of p alone.
    gCalls.clear();
    Destroy(parent);
    tw.Step();
    EXPECT_FALSE(childRef);
    // Marked objects get no more updates; the hooks of the end come at the end of the frame.
    EXPECT_EQ(gCalls, (Calls{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesSubtreeAndKeepsInactiveChildInactive) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    GameObject* off = GameObject::Create("Off", parent->transform());
    off->SetActive(false);
    // c awakes here because its whole chain is active. The recorder on Off does not, and it stays
    // silent for the rest of the test.
    AddRecorder(child, "c");
    AddRecorder(off, "off");
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own flag, while activeInHierarchy also depends on the parents.
    // The kept flag is what lets the child come back with its parent.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (Calls{"c.OnDisable", "c.OnEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "a");
    gCalls.clear();
    // Nobody calls SetActive on this object: the change of parent alone has to run the hooks.
    go->transform()->SetParent(inactive->transform());
    EXPECT_EQ(gCalls, (Calls{"a.OnDisable"}));
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(gCalls, (Calls{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectDestroyedInAwakeNeverUpdates) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Recorder* r = AddRecorder(go, "a");
    r->onAwake = [](Recorder& self) { Destroy(self.gameObject()); };
    go->SetActive(true);
    // OnEnable still follows the Awake that destroyed the object, since destruction waits for the
    // end of the frame. Start and the update hooks never come.
    tw.Step();
    EXPECT_EQ(gCalls, (Calls{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, FindsObjectsByTypeAndPath) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    Recorder* r = AddRecorder(child, "c");
    EXPECT_EQ(FindObjectOfType<Recorder>(), r);
    EXPECT_EQ(tw.world().Find("Root/Child"), child);
    // The child is now inactive through its parent, so both searches pass over it unless the true
    // argument asks for inactive objects as well.
    root->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
    EXPECT_EQ(tw.world().Find("Root/Child"), nullptr);
}

}  // namespace
