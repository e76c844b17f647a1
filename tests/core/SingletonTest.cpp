// The four singleton flavours: registration, lookup order, destroyed instances, log lines.
#include <gtest/gtest.h>

#include "core/ComponentSingleton.h"
#include "core/ComponentSingletonEmbedded.h"
#include "core/SimpleSingleton.h"
#include "core/SingletonMB.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "testkit/TestWorld.h"

using namespace drapa;
using engine::GameObject;

namespace {

// Compares how the singleton flavours choose, replace and report their instance. Simple,
// Controller and View pass themselves to their base as template argument, so each type has an
// instance of its own, while Holder owns an embedded singleton as a member. Instances are claimed
// when components awake and looked up through the static Instance call. The fixture clears the
// registry before and after each test, so that no instance carries over.
struct Simple : SimpleSingleton<Simple> {};
struct Controller : ComponentSingleton<Controller> {};
// The counter points at the component's own field until a test redirects it to a local, which can
// still be read after the component is destroyed.
struct View : SingletonMB<View> {
    int destroyedHook = 0;
    void OnDestroySpecific() override { ++*counter; }
    int* counter = &destroyedHook;
};
// The embedded singleton is created in Awake, once the component exists, and is released together
// with it.
struct Holder : engine::Component {
    std::unique_ptr<ComponentSingletonEmbedded<Holder>> singleton;
    void Awake() override { singleton = std::make_unique<ComponentSingletonEmbedded<Holder>>(this); }
};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() { SingletonRegistry::ResetAll(); }
    ~SingletonTest() override { SingletonRegistry::ResetAll(); }
    testkit::TestWorld tw;
};

TEST_F(SingletonTest, FirstComponentStaysTheInstanceAndSecondIsKept) {
    auto* first = GameObject::Create("A")->AddComponent<Controller>();
    auto* second = GameObject::Create("B")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), first);
    // A frame is run so that a delayed removal of the second controller would show.
    tw.Step();
    EXPECT_FALSE(second->isDestroyed());
    EXPECT_EQ(Controller::Instance(), first);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedBySearch) {
    auto* first = GameObject::Create("A")->AddComponent<Simple>();
    auto* second = GameObject::Create("B")->AddComponent<Simple>();
    EXPECT_EQ(Simple::Instance(), first);
    engine::Destroy(first->gameObject());
    tw.Step();
    // The second component awoke while the first held the place; it is found only now, by the
    // search that follows the loss of the first.
    EXPECT_EQ(Simple::Instance(), second) << "never a dangling instance";
    engine::Destroy(second->gameObject());
    tw.Step();
    EXPECT_EQ(Simple::Instance(), nullptr);
    EXPECT_EQ(tw.log.Count("No controller found"), 0) << "the simple flavour is silent";
}

TEST_F(SingletonTest, MissingControllerLogsItsFullName) {
    EXPECT_EQ(Controller::Instance(), nullptr);
    // Two separate checks, so the text between the message and the type name is left open.
    EXPECT_TRUE(tw.log.Contains("No controller found for "));
    EXPECT_TRUE(tw.log.Contains("Controller"));
    auto* late = GameObject::Create("Late")->AddComponent<Controller>();
    // The failed lookup above is not remembered: a controller that arrives later becomes the
    // instance.
    EXPECT_EQ(Controller::Instance(), late);
}

TEST_F(SingletonTest, CachesResetOnLoad) {
    auto* a = GameObject::Create("A")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), a);
    SingletonRegistry::ResetAll();
    // With the cache empty, the next manager to awake takes the place although the old one lives.
    auto* b = GameObject::Create("B")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), b);
}

TEST_F(SingletonTest, EmbeddedSingletonDetachesSurvivesLoadsAndDestroysLaterCreators) {
    GameObject* parent = GameObject::Create("Parent");
    // Starts as a child so that the detaching can be seen; afterwards it has no parent and sits in
    // the persistent scene.
    GameObject* firstObject = GameObject::Create("First", parent->transform());
    auto* first = firstObject->AddComponent<Holder>();
    EXPECT_EQ(ComponentSingletonEmbedded<Holder>::Instance(), first);
    EXPECT_EQ(firstObject->transform()->parent(), nullptr);
    EXPECT_EQ(firstObject->sceneIndex(), engine::World::kPersistentScene);
    engine::Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<Holder>();
    tw.Step();
    // Unlike the second Controller, which is kept, the object of a later Holder is destroyed.
    EXPECT_FALSE(second);
    EXPECT_EQ(ComponentSingletonEmbedded<Holder>::Instance(), first);
}

TEST_F(SingletonTest, SingletonMBWarnsAboutDuplicatesAndGoesQuietWhenQuitting) {
    auto* a = GameObject::Create("A")->AddComponent<View>();
    // The duplicate only causes a warning; a remains the instance.
    GameObject::Create("B")->AddComponent<View>();
    EXPECT_EQ(View::Instance(), a);
    EXPECT_TRUE(tw.log.Contains("There is more than one manager of this type in this scene : View"));
    View::SetActive(false);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    View::SetActive(true);
    int destroyed = 0;
    a->counter = &destroyed;
    tw.loop().Quit();
    // Null although a is still alive: after Quit the lookup stops returning it. The destroy hook
    // still runs, once, when a is removed below.
    EXPECT_EQ(View::Instance(), nullptr);
    tw.world().DestroyImmediate(a->gameObject());
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
