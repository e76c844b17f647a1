// EffectsManager, ButtonFeedback and the time helpers: shake shapes by strength, confetti by type
// and its removal, the text pop-up requests, button clicks gated by the A/B switches, the platform
// physics step and the time freezes.
#include <gtest/gtest.h>

#include "core/ButtonFeedback.h"
#include "core/EffectsManager.h"
#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "core/TimeController.h"
#include "core/TimeScaleManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "tests/core/FeedbackFixture.h"

namespace drapa {
namespace {

using Impulse = CameraImpulseController::ImpulseType;

class EffectsManagerTest : public FeedbackFixture {
protected:
    // Both are static and outlive the test. A handler left behind could refer to a local of a
    // finished test, and leftover impulses would add to the next test's active count.
    ~EffectsManagerTest() override {
        EffectsManager::popUpText = {};
        engine::ImpulseManager::Clear();
    }
    // Builds a manager whose object stays inactive until its fields are filled, so they are in
    // place when it wakes. Only Confetti_2 gets a template, which leaves Confetti_1 as the
    // unregistered case.
    EffectsManager* Make() {
        engine::GameObject* go = engine::GameObject::Create("Effects");
        go->SetActive(false);
        auto* m = go->AddComponent<EffectsManager>();
        source = engine::GameObject::Create("Impulse")->AddComponent<engine::ImpulseSource>();
        m->impulseController.impulseSource = source;
        engine::GameObject* burst = tw.world().CreateTemplate("Burst");
        auto* ps = burst->AddComponent<engine::ParticleSystem>();
        // One burst of 20 particles that live 0.3 s, with no steady emission and no loop, so the
        // effect has a definite end for the removal test to wait for.
        ps->looping = false;
        ps->rateOverTime = 0.0f;
        ps->burstCount = 20;
        ps->startLifetime = {0.3f, 0.3f};
        ps->duration = 0.3f;
        m->confettis.push_back({ConfettiType::Confetti_2, burst});
        // The templates differ by name, which is how the tests tell which one a request chose.
        m->standardTextPopUpTemplate = tw.world().CreateTemplate("Standard");
        m->bigTextPopUpTemplate = tw.world().CreateTemplate("Big");
        m->worldSpaceTextPopUpTemplate = tw.world().CreateTemplate("World");
        go->SetActive(true);
        tw.Step();
        return m;
    }
    engine::ImpulseSource* source = nullptr;
};

TEST_F(EffectsManagerTest, ShakePicksTheShapeForItsStrength) {
    EffectsManager* m = Make();
    // Changed from its default so that the source can only show 0.9 by taking the heavy shape.
    m->impulseController.heavySignal.amplitude = 0.9f;
    m->CameraShake(Impulse::Heavy);
    EXPECT_FLOAT_EQ(source->signal.amplitude, 0.9f);
    EXPECT_EQ(engine::ImpulseManager::GetActiveCount(), 1);
    m->CameraShake(Impulse::Light);
    EXPECT_FLOAT_EQ(source->signal.amplitude, m->impulseController.lightSignal.amplitude);
    m->CameraShake(Impulse(9));  // keeps the current shape, still shakes
    EXPECT_FLOAT_EQ(source->signal.amplitude, m->impulseController.lightSignal.amplitude);
    // No frame has run since the first shake, so all three are still active, the one of unknown
    // strength included.
    EXPECT_EQ(engine::ImpulseManager::GetActiveCount(), 3);
}

TEST_F(EffectsManagerTest, ConfettiOfARegisteredTypeBurstsAndGoesAway) {
    EffectsManager* m = Make();
    // An unregistered type gives null and a log line rather than a crash.
    EXPECT_EQ(m->PlayConfetti(ConfettiType::Confetti_1), nullptr);
    EXPECT_TRUE(tw.log.Contains("no confetti template"));
    // The Ref does not keep the copy alive: it turns false once the object is destroyed, which the
    // last check relies on.
    engine::Ref<engine::GameObject> copy = m->PlayConfetti(ConfettiType::Confetti_2);
    ASSERT_TRUE(copy);
    tw.Step();
    EXPECT_GT(copy->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
    // Well past the 0.3 s of the burst, so the copy has had time to remove itself.
    tw.Step(FramesFor(0.5f));
    EXPECT_FALSE(copy);
}

TEST_F(EffectsManagerTest, TextEffectsAskForTheirTemplateAndPlace) {
    EffectsManager* m = Make();
    std::vector<TextPopUpRequest> got;
    // Stands in for the text system and keeps each request. It holds a reference to the local
    // vector, so the fixture's destructor has to clear it.
    EffectsManager::popUpText = [&got](const TextPopUpRequest& r) { got.push_back(r); };
    m->ShowText("+1", {1, 2, 3});
    m->ShowText("+2", engine::Color(1, 0, 0), {0, 0, 5});
    m->ShowTextInWorldSpace("far", {4, 0, 0});
    m->ShowBigText("big");
    m->ShowBigText("red", engine::Color(1, 0, 0));
    // ASSERT, because the lines below index the first five requests.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].popUpTemplate->name(), "Standard");
    EXPECT_EQ(got[0].worldPosition, glm::vec3(1, 2, 3));
    EXPECT_FALSE(got[0].color.has_value());
    EXPECT_TRUE(got[0].inPanel);
    EXPECT_EQ(got[1].color, engine::Color(1, 0, 0));
    EXPECT_EQ(got[2].popUpTemplate->name(), "World");
    EXPECT_FALSE(got[2].inPanel);
    EXPECT_EQ(got[3].popUpTemplate->name(), "Big");
    // Big text without a color leaves the position unset, while the overload with a color asks for
    // the world origin. A handler must accept both forms.
    EXPECT_FALSE(got[3].worldPosition.has_value());
    EXPECT_EQ(got[4].worldPosition, glm::vec3(0.0f));
    // Without its template the request is not sent at all, so the handler never sees a null one;
    // the count stays at 5.
    m->bigTextPopUpTemplate = nullptr;
    m->ShowBigText("none");
    EXPECT_EQ(got.size(), 5u);
}

class ButtonFeedbackTest : public FeedbackFixture {
protected:
    // Sets the flags after adding the component but before its first frame. The sound type has to
    // match the one MakeManagers registers, or a click finds nothing to play.
    engine::ui::Button* MakeButton(bool useHaptic, bool useSounds) {
        engine::GameObject* go = engine::GameObject::Create("Button");
        auto* button = go->AddComponent<engine::ui::Button>();
        auto* fb = go->AddComponent<ButtonFeedback>();
        fb->UseHaptic = useHaptic;
        fb->UseSounds = useSounds;
        fb->Sound = SoundType::NormalButton;
        tw.Step();
        return button;
    }
    // Puts both managers on one object, so destroying the object of sounds removes the haptic
    // manager too.
    void MakeManagers() {
        engine::GameObject* go = engine::GameObject::Create("Feedback");
        go->AddComponent<HapticManager>();
        sounds = go->AddComponent<SoundManager>();
        engine::GameObject* click = tw.world().CreateTemplate("Click");
        sounds->Sounds.push_back({SoundType::NormalButton, click});
        tw.Step();
    }
    // Null until MakeManagers runs; a test that skips it has no sound manager in the scene.
    SoundManager* sounds = nullptr;
};

TEST_F(ButtonFeedbackTest, ClickFeedbackFollowsItsFlagsAndTheAbSwitches) {
    struct Case {
        bool useHaptic, hapticButtons, useSounds, abSounds;
        int haptics, sounds;
    };
    // Each kind of feedback needs both the button's own flag and its switch. In the second row the
    // haptic switch is off, so the click gives 0 haptics but 1 sound; in the third both kinds
    // fail, each for a different reason.
    for (const Case c : {Case{true, true, true, true, 1, 1}, Case{true, false, true, true, 0, 1},
                         Case{false, true, true, false, 0, 0}, Case{true, true, false, true, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.useHaptic << c.hapticButtons << c.useSounds << c.abSounds);
        // Each round builds new managers, and the haptic record must start empty for its size to
        // count this click alone.
        SingletonRegistry::ResetAll();
        haptics.Clear();
        // The value is copied into the lambda because the switches are static and outlast c, which
        // ends with the round.
        FeedbackSwitches::hapticButtons = [v = c.hapticButtons] { return v; };
        FeedbackSwitches::useSounds = [v = c.abSounds] { return v; };
        MakeManagers();
        engine::ui::Button* button = MakeButton(c.useHaptic, c.useSounds);
        button->Press();
        EXPECT_EQ(int(haptics.GetHapticTypes().size()), c.haptics);
        // Guards the index: the rows that expect no haptic leave the list empty.
        if (c.haptics) {
            EXPECT_EQ(haptics.GetHapticTypes()[0], engine::HapticType::SoftImpact);
        }
        EXPECT_EQ(sounds->CountPlayingSounds(), c.sounds);
        tw.world().DestroyImmediate(button->gameObject());
        tw.world().DestroyImmediate(sounds->gameObject());
    }
}

TEST_F(ButtonFeedbackTest, SoundClickWithoutAManagerDoesNothing) {
    // Haptics are off, so the only lookup the click makes is the one for the sound manager.
    engine::ui::Button* button = MakeButton(false, true);
    button->Press();  // no sound manager in the scene: logged by the lookup, nothing else
    EXPECT_TRUE(tw.log.Contains("No controller found for drapa::SoundManager"));
}

class TimeHelpersTest : public FeedbackFixture {
protected:
    // Time scale, physics step and platform are global, so they go back to their defaults here,
    // even when a test stops early.
    ~TimeHelpersTest() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    }
};

TEST_F(TimeHelpersTest, PhysicsStepByPlatform) {
    for (const auto& [platform, step] : {std::pair{engine::RuntimePlatform::Android, 0.025f},
                                         std::pair{engine::RuntimePlatform::Desktop, 0.02f}}) {
        engine::Application::SetPlatform(platform);
        // A value neither platform uses, so the expected step can only come from the
        // TimeController. Android gets 0.025 s, or 40 steps a second, and desktop 0.02 s, or 50.
        engine::Time::SetFixedDeltaTime(0.1f);
        engine::GameObject::Create("Time")->AddComponent<TimeController>();
        tw.Step();
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), step);
    }
}

TEST_F(TimeHelpersTest, FreezeHoldsTheScaleForFramesOrRealSeconds) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<TimeController>();
    tw.Step();
    // The type of the second argument picks the meaning: the integer 3 counts frames, while the
    // float 0.5f below counts real seconds.
    host->StartCoroutine(TimeController::TimeFreezeProcess(0.0f, 3));
    // True before any frame runs, since the coroutine starts at once and sets the scale ahead of
    // its first wait.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    tw.Step(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    host->StartCoroutine(TimeController::TimeFreezeProcess(0.2f, 0.5f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    tw.Step(FramesFor(0.4f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    // 0.6 s in all, past the 0.5 s freeze. Measured in scaled time at 0.2 the freeze would last
    // 2.5 s, so a scale back at 1 shows that it counts real seconds.
    tw.Step(FramesFor(0.2f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(TimeHelpersTest, ScaleManagerHoldsWhatWasSetAndTheStepAtCreation) {
    engine::Time::SetFixedDeltaTime(0.025f);
    auto* m = engine::GameObject::Create("Scale")->AddComponent<TimeScaleManager>();
    // Changed after the manager exists: it must still answer 0.025, the step in force when it was
    // created.
    engine::Time::SetFixedDeltaTime(0.02f);
    m->Set(0.5f, 0.3f);
    EXPECT_EQ(TimeScaleManager::Instance(), m);
    EXPECT_FLOAT_EQ(m->TimeScale, 0.5f);
    EXPECT_FLOAT_EQ(m->LerpTime, 0.3f);
    EXPECT_FLOAT_EQ(m->FixedDeltaTime(), 0.025f);
    // Set only stores its values; the engine's own time scale stays at 1.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace drapa
