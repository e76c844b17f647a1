// Render components in a stepped test world, drawn through the null server: what reaches the
// frame, shared and own materials, the main camera, virtual cameras, impulses and effects.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PrefabLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

// Runs render components in a stepped TestWorld and inspects the result at two places: the
// RenderFrame that RenderSystem collected, and the counts NullRenderServer kept while drawing it.
// A test builds objects, calls Step, then reads GetLastFrame or GetStats; changes made after a
// step show up in the next one. The system is registered with the world's loop for the life of the
// fixture. ImpulseManager and the material library are static, so they are cleared by hand to keep
// tests independent.
class RenderComponentsTest : public ::testing::Test {
protected:
    // Passing server_ here relies on it being declared before system_, since members are
    // constructed in declaration order.
    RenderComponentsTest() : system_(server_) {
        test_.loop().AddSystem(&system_);
        ImpulseManager::Clear();
    }
    // The loop holds a bare pointer, and system_ is destroyed before test_, so it has to be
    // unregistered first.
    ~RenderComponentsTest() override { test_.loop().RemoveSystem(&system_); }

    Camera* MakeCamera(const char* name, glm::vec3 position, bool mainTag = true) {
        GameObject* go = GameObject::Create(name);
        if (mainTag) go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }

    // The material may be null, which gives a renderer with nothing to draw with. The mesh is the
    // shared library sphere, so balls differ in position and material alone and can be batched.
    MeshRenderer* MakeBall(std::shared_ptr<Material> material, glm::vec3 at) {
        GameObject* go = GameObject::Create("Ball");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Find("Sphere");
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    testkit::TestWorld test_;
    NullRenderServer server_;
    RenderSystem system_;
};

TEST_F(RenderComponentsTest, ScreenPointsRoundTripAndFollowTheBottomLeftConvention) {
    Camera* camera = MakeCamera("Main", {0, 0, -10});
    test_.Step();
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, Screen::width() * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, Screen::height() * 0.5f, 1e-3f);
    // z is the distance in front of the camera in world units: from z = -10 to the origin is 10.
    // ScreenToWorldPoint needs this depth to undo the projection.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, centre.y) << "up in the world is up on screen";
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, centre.x);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";
    // Points at different depths and on both sides of the axis, so a swapped sign or a depth
    // mix-up cannot cancel out.
    for (glm::vec3 p : {glm::vec3(3, -2, 5), glm::vec3(-7, 4, 30), glm::vec3(0.5f, 0.25f, 1)}) {
        glm::vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    }
}

TEST_F(RenderComponentsTest, MainCameraIsTheTaggedOneAndDrivesTheFrame) {
    Camera* other = MakeCamera("Other", {5, 5, 5}, false);
    EXPECT_EQ(Camera::main(), other) << "no tagged camera: the first enabled one";
    Camera* main = MakeCamera("Main", {0, 2, -8});
    main->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    // The tag wins over creation order: the untagged camera came first and is still enabled.
    EXPECT_EQ(Camera::main(), main);
    test_.Step();
    EXPECT_EQ(system_.GetLastFrame().settings.camera.position, glm::vec3(0, 2, -8));
    EXPECT_EQ(system_.GetLastFrame().settings.camera.backgroundColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    // Disabling the tagged camera brings back the fallback to an untagged one.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
}

TEST_F(RenderComponentsTest, BallsSharingAMaterialDrawInOneCallUntilOneTakesItsOwn) {
    MakeCamera("Main", {0, 0, -10});
    auto shared = std::make_shared<Material>(MaterialKind::Lit);
    shared->SetColor("_BaseColor", {1, 0, 0, 1});
    std::vector<MeshRenderer*> balls;
    // A grid facing the camera: all in view, all at one depth (one level of detail).
    for (int i = 0; i < 100; ++i)
        balls.push_back(MakeBall(shared, {(i % 10 - 4.5f) * 0.4f, (i / 10 - 4.5f) * 0.4f, 0}));
    test_.Step();
    EXPECT_EQ(server_.GetStats().instances, 100);
    // Same mesh and same material pointer: one hundred instances go out as a single batch.
    EXPECT_EQ(server_.GetStats().drawCalls, 1);

    // material() replaces the renderer's shared material with a private copy on first use, so the
    // edit reaches this ball alone. Code that just wants to read should use sharedMaterial(),
    // because a copy breaks the batch.
    balls[7]->material()->SetColor("_BaseColor", {0, 1, 0, 1});
    EXPECT_EQ(shared->GetColor("_BaseColor"), glm::vec4(1, 0, 0, 1)) << "the shared asset is untouched";
    EXPECT_NE(balls[7]->sharedMaterial(), shared);
    Material* own = balls[7]->material();
    EXPECT_EQ(own, balls[7]->material()) << "one copy, made once";
    test_.Step();
    // One call for the 99 balls that still share and one for the ball with its own copy.
    EXPECT_EQ(server_.GetStats().drawCalls, 2);

    // Assigning the shared material again drops the private copy, and the ball rejoins the batch.
    balls[7]->SetSharedMaterial(shared);
    test_.Step();
    EXPECT_EQ(server_.GetStats().drawCalls, 1);
}

TEST_F(RenderComponentsTest, InstantiatedRenderersShareTheOriginalsMaterialAndMesh) {
    MakeCamera("Main", {0, 5, -10});
    auto shared = std::make_shared<Material>();
    MeshRenderer* original = MakeBall(shared, {0, 0, 0});
    GameObject* copy = Instantiate(original->gameObject());
    ASSERT_NE(copy, nullptr);
    MeshRenderer* r = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The clone holds the same pointer, not an equal copy; that identity is what lets both draw in
    // one call below.
    EXPECT_EQ(r->sharedMaterial(), shared);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh, original->GetMeshFilter()->sharedMesh);
    test_.Step();
    EXPECT_EQ(server_.GetStats().instances, 2);
    EXPECT_EQ(server_.GetStats().drawCalls, 1);
}

TEST_F(RenderComponentsTest, DisabledInactiveAndDestroyedRenderersAreNotDrawn) {
    MakeCamera("Main", {0, 5, -10});
    auto shared = std::make_shared<Material>();
    MeshRenderer* a = MakeBall(shared, {0, 0, 0});
    MeshRenderer* b = MakeBall(shared, {1, 0, 0});
    MeshRenderer* c = MakeBall(shared, {2, 0, 0});
    MakeBall(shared, {3, 0, 0});
    // Three of the four balls are taken out in different ways: component disabled, object
    // inactive, object destroyed. The fourth stays as proof that drawing still works.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    Destroy(c->gameObject());
    test_.Step(2);
    EXPECT_EQ(server_.GetStats().instances, 1);
    MeshRenderer* noMaterial = MakeBall(nullptr, {4, 0, 0});
    // This object now lacks both material and mesh. It has to be skipped without disturbing the
    // ball that is still drawn.
    noMaterial->gameObject()->GetComponent<MeshFilter>()->sharedMesh = nullptr;
    test_.Step();
    EXPECT_EQ(server_.GetStats().instances, 1);
}

TEST_F(RenderComponentsTest, LightFogAndShadowsReachTheFrame) {
    MakeCamera("Main", {0, 5, -10});
    GameObject* sun = GameObject::Create("Sun");
    // The frame takes the light's direction from the object's forward axis, so pointing it
    // straight down gives y = -1.
    sun->transform()->SetForward({0, -1, 0});
    Light* light = sun->AddComponent<Light>();
    light->intensity = 0.7f;
    light->color = Color(1, 0.9f, 0.8f);
    test_.Step();
    const FrameSettings& s = system_.GetLastFrame().settings;
    EXPECT_NEAR(s.light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.light.intensity, 0.7f);
    // Fog counts as on when its end lies beyond its start, so the test negates that comparison.
    EXPECT_FALSE(s.fog.end > s.fog.start) << "fog off by default";
}

TEST_F(RenderComponentsTest, LiveVirtualCameraIsTheHighestPriorityThenTheMostRecentlyActivated) {
    Camera* camera = MakeCamera("Main", {0, 0, 0});
    auto makeRig = [](const char* name, glm::vec3 at, int priority) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        VirtualCamera* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    };
    // With no blend time the camera jumps to the live rig within one step, so positions can be
    // compared exactly.
    system_.GetBrain().blendSeconds = 0.0f;
    VirtualCamera* follow = makeRig("Follow", {0, 8, -12}, 10);
    test_.Step();
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 8, -12));
    VirtualCamera* finish = makeRig("Finish", {0, 20, 40}, 10);
    // Lens values differ from the rig before, to show that the live rig drives field of view and
    // clip plane as well as position.
    finish->fieldOfView = 75.0f;
    finish->farClipPlane = 5000.0f;
    test_.Step();
    EXPECT_EQ(VirtualCamera::GetLive(), finish) << "same priority: the newer one";
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 20, 40));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75.0f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 5000.0f);
    // Turning the object off and on renews its place in the activation order, which decides
    // between rigs of equal priority.
    follow->gameObject()->SetActive(false);
    follow->gameObject()->SetActive(true);
    test_.Step();
    EXPECT_EQ(VirtualCamera::GetLive(), follow) << "reactivated: most recent again";
    finish->priority = 11;
    test_.Step();
    EXPECT_EQ(VirtualCamera::GetLive(), finish) << "priority beats recency";
    // An inactive rig is no candidate whatever its priority, so the 10 wins over the 11.
    finish->gameObject()->SetActive(false);
    test_.Step();
    EXPECT_EQ(VirtualCamera::GetLive(), follow);
}

TEST_F(RenderComponentsTest, RigFollowsItsTargetAndBlendsWhenTheLiveRigChanges) {
    Camera* camera = MakeCamera("Main", {0, 0, 0});
    GameObject* target = GameObject::Create("Target");
    GameObject* rigObject = GameObject::Create("Rig");
    VirtualCamera* rig = rigObject->AddComponent<VirtualCamera>();
    rig->follow = target->transform();
    // The rig sits at the target's position plus this offset. With the target at z = 10 the camera
    // ends at -15 + 10 = -5.
    rig->followOffset = {0, 6, -15};
    test_.Step();
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 6, -15)) << "the first rig cuts in";
    target->transform()->SetPosition({0, 0, 10});
    test_.Step();
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 6, -5));

    // Set after the first rig is live, so this blend applies to the change to the second rig
    // below.
    system_.GetBrain().blendSeconds = 1.0f;
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({10, 6, -5});
    // Both rigs keep the default priority, so the newer one becomes live and the blend from x = 0
    // to x = 10 starts.
    other->AddComponent<VirtualCamera>();
    test_.Step(25);  // half a second
    const float x = camera->transform()->position().x;
    EXPECT_GT(x, 1.0f);
    // The wide range from 1 to 9 proves that a blend is under way without fixing its easing curve.
    EXPECT_LT(x, 9.0f) << "part way through the blend";
    // 25 steps are half a second, so 55 steps make 1.1 s, just past the one-second blend.
    test_.Step(30);
    EXPECT_NEAR(camera->transform()->position().x, 10.0f, 1e-4f);
}

TEST_F(RenderComponentsTest, NoiseWobblesTheCameraAndImpulsesShakeThenSettle) {
    Camera* camera = MakeCamera("Main", {0, 0, 0});
    GameObject* rigObject = GameObject::Create("Rig");
    rigObject->transform()->SetPosition({0, 5, -10});
    VirtualCamera* rig = rigObject->AddComponent<VirtualCamera>();
    test_.Step();
    // The undisturbed rotation, taken before noise is switched on, is the reference for the
    // wobble.
    const glm::quat calm = camera->transform()->rotation();
    rig->noiseAmplitude = 2.0f;
    test_.Step(3);
    EXPECT_GT(glm::length(glm::vec4(camera->transform()->rotation().x - calm.x,
                                    camera->transform()->rotation().y - calm.y,
                                    camera->transform()->rotation().z - calm.z, 0)),
              1e-4f);
    // Noise has to be off again, or the impulse checks below would measure both effects together.
    rig->noiseAmplitude = 0.0f;

    GameObject* source = GameObject::Create("Shaker");
    ImpulseSource* impulse = source->AddComponent<ImpulseSource>();
    impulse->GenerateImpulseWithSignal(ImpulseSignal::Heavy(), 1.0f);
    EXPECT_EQ(ImpulseManager::GetActiveCount(), 1);
    float largest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        test_.Step();
        // A shake swings through its rest position, so a single frame may show almost no offset.
        // Keeping the largest of ten makes the check independent of phase.
        largest = std::max(largest, glm::distance(camera->transform()->position(), glm::vec3(0, 5, -10)));
    }
    EXPECT_GT(largest, 0.05f);
    test_.Step(30);
    EXPECT_EQ(ImpulseManager::GetActiveCount(), 0);
    // The camera returns to the rig's exact position, so the shake is added to each frame's pose
    // and does not build up.
    EXPECT_NEAR(glm::distance(camera->transform()->position(), glm::vec3(0, 5, -10)), 0.0f, 1e-5f);
}

TEST_F(RenderComponentsTest, ParticleSystemEmitsAtItsPositionWithItsMaterial) {
    MakeCamera("Main", {0, 5, -10});
    auto ballMaterial = std::make_shared<Material>();
    GameObject* go = GameObject::Create("Die particles");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    // Turns automatic play off, so that Emit is the one source of particles and the count below is
    // exact.
    ps->playOnAwake = false;
    ps->startSpeed = {0.0f, 0.0f};
    ps->shapeRadius = 0.0f;
    ps->startColor = Color(1, 0, 0, 1);
    ps->material = ballMaterial;
    ps->mesh = MeshLibrary::Find("Sphere");
    test_.Step();
    EXPECT_FALSE(ps->isPlaying());
    // Moved after the first step and just before Emit, so the particles must use the current
    // position and not an earlier one. Zero speed and zero radius keep them exactly there.
    go->transform()->SetPosition({4, 1, 2});
    ps->Emit(2);
    test_.Step();
    const RenderFrame& frame = system_.GetLastFrame();
    ASSERT_EQ(frame.particles.size(), 1u);
    ASSERT_EQ(frame.particles[0].particles.size(), 2u);
    // The frame carries a bare pointer, so the shared_ptr held by the component and by this test
    // keeps the material alive.
    EXPECT_EQ(frame.particles[0].material, ballMaterial.get());
    EXPECT_EQ(frame.particles[0].particles[0].position, glm::vec3(4, 1, 2));
    EXPECT_EQ(frame.particles[0].particles[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(server_.GetStats().instances, 0) << "the null server counts renderers only";
    ps->Clear();
    test_.Step();
    // A system without particles adds no entry to the frame, not an empty one.
    EXPECT_TRUE(system_.GetLastFrame().particles.empty());
}

TEST_F(RenderComponentsTest, SideBySideParticleSystemsThrowTheirParticlesApart) {
    MakeCamera("Main", {0, 5, -10});
    ParticleSystem* systems[2];
    for (ParticleSystem*& ps : systems) {
        GameObject* go = GameObject::Create("Confetti");
        ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startSpeed = {5.0f, 10.0f};
        // Both objects stand at the origin with equal settings and no gravity, so random start
        // values alone can separate their particles.
        ps->gravityModifier = 0.0f;
    }
    test_.Step();
    for (ParticleSystem* ps : systems) ps->Emit(8);
    test_.Step(5);
    const RenderFrame& frame = system_.GetLastFrame();
    ASSERT_EQ(frame.particles.size(), 2u);
    ASSERT_EQ(frame.particles[0].particles.size(), 8u);
    ASSERT_EQ(frame.particles[1].particles.size(), 8u);
    int same = 0;
    // Compares particles with the same index in both systems; each pair closer than 1e-4 adds one.
    // Two emitters drawing the same random sequence would score 8.
    for (int i = 0; i < 8; ++i)
        same += glm::distance(frame.particles[0].particles[i].position, frame.particles[1].particles[i].position) < 1e-4f;
    EXPECT_EQ(same, 0) << "two systems with the same settings must not draw the same particles";
}

TEST_F(RenderComponentsTest, TrailAndLabelReachTheFrame) {
    MakeCamera("Main", {0, 5, -10});
    GameObject* mover = GameObject::Create("Mover");
    TrailRenderer* trail = mover->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->colorGradient.colorKeys = {{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}};
    // One step per position: the last is 9 * 0.5 = 4.5, which is where the trail's head is
    // expected. Ten steps last 0.2 s, well within the one-second trail time, so no point has
    // expired.
    for (int i = 0; i < 10; ++i) {
        mover->transform()->SetPosition({0, 0, i * 0.5f});
        test_.Step();
    }
    ASSERT_EQ(system_.GetLastFrame().trails.size(), 1u);
    const Trail& t = system_.GetLastFrame().trails[0];
    EXPECT_GE(t.points.size(), 5u);
    EXPECT_EQ(t.points.front().position, glm::vec3(0, 0, 4.5f));
    ASSERT_EQ(t.gradient.size(), 2u);
    // The component keeps colour keys as a colour with a time; the frame holds them as gradient
    // stops with a vec4 colour.
    EXPECT_EQ(t.gradient.back().color, glm::vec4(0, 0, 1, 1));

    GameObject* gate = GameObject::Create("Gate label");
    gate->transform()->SetPosition({1, 2, 3});
    TextLabel* label = gate->AddComponent<TextLabel>();
    label->text = "+5";
    label->fontSize = 2.0f;
    test_.Step();
    ASSERT_EQ(system_.GetLastFrame().labels.size(), 1u);
    const WorldLabel& w = system_.GetLastFrame().labels[0];
    EXPECT_EQ(w.text, "+5");
    EXPECT_EQ(w.position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(w.size, 2.0f);
    EXPECT_EQ(w.right, glm::vec3(1, 0, 0)) << "keeps its own orientation unless asked to face the camera";
    label->faceCamera = true;
    test_.Step();
    // A zero right vector tells the renderer to turn the label to the camera. The label is fetched
    // from the frame again because the step has built a new one.
    EXPECT_EQ(system_.GetLastFrame().labels[0].right, glm::vec3(0));
}

TEST_F(RenderComponentsTest, PrefabsNameTheirMaterialsAndMeshesAndBadNamesAreReported) {
    // Has to run before loading, since the prefab names its components by type strings and these
    // have to be known.
    RegisterRenderTypes();
    auto red = std::make_shared<Material>(MaterialKind::Lit);
    MaterialLibrary::Register("BallRed", red);
    // This file source finds nothing, so the prefabs can come from the texts given here and from
    // nowhere else.
    PrefabLibrary prefabs([](const std::string&) { return std::optional<std::string>(); });
    GameObject* ball = prefabs.LoadFromText(R"({"name": "Ball", "components": [
        {"type": "MeshFilter", "mesh": "Sphere"},
        {"type": "MeshRenderer", "material": "BallRed", "castShadows": true},
        {"type": "TextLabel", "text": "x2", "color": "#FF0000"}]})",
                                            "ball.json");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(prefabs.errors().empty());
    EXPECT_EQ(ball->GetComponent<MeshRenderer>()->sharedMaterial(), red);
    EXPECT_TRUE(ball->GetComponent<MeshRenderer>()->castShadows);
    EXPECT_EQ(ball->GetComponent<MeshFilter>()->sharedMesh, MeshLibrary::Find("Sphere"));
    EXPECT_EQ(ball->GetComponent<TextLabel>()->color, Color(1, 0, 0, 1));

    // One name that matches no mesh and one value of the wrong type. Each adds its own error, in
    // component order, and the first does not stop the second from being checked.
    prefabs.LoadFromText(R"({"name": "Broken", "components": [
        {"type": "MeshFilter", "mesh": "Teapot"},
        {"type": "MeshRenderer", "material": 12}]})",
                         "broken.json");
    ASSERT_EQ(prefabs.errors().size(), 2u);
    EXPECT_NE(prefabs.errors()[0].find("Teapot"), std::string::npos) << prefabs.errors()[0];
    EXPECT_NE(prefabs.errors()[0].find("broken.json"), std::string::npos);
    EXPECT_NE(prefabs.errors()[1].find("material"), std::string::npos) << prefabs.errors()[1];
    // Takes BallRed out of the static library, so later tests do not find it.
    MaterialLibrary::Clear();
}

TEST_F(RenderComponentsTest, UiListIsDrawnOnceThenEmptied) {
    MakeCamera("Main", {0, 5, -10});
    QuadItem q;
    q.rect = {{0, 0}, {10, 10}};
    // Quads are added between steps, and the next step moves them into its frame and leaves the
    // list empty. UI code therefore has to add its items again for each frame.
    system_.GetUiList().AddQuad(q);
    test_.Step();
    EXPECT_EQ(system_.GetLastFrame().ui.GetItems().size(), 1u);
    test_.Step();
    EXPECT_TRUE(system_.GetLastFrame().ui.IsEmpty());
}

}  // namespace
