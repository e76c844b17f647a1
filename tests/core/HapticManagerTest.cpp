// HapticManager: the cooldown drops haptics closer than 0.1 s, the mute, Android muting at
// creation, and the plain vibrations that skip one check or both.
#include <gtest/gtest.h>

#include "core/HapticManager.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "tests/core/FeedbackFixture.h"

namespace drapa {
namespace {

using engine::HapticType;

// Builds a HapticManager per test, fires haptics at it and compares the result with what the
// fixture's recording haptics received. The fixture installs the recorder and clears the
// singletons before a test body runs, so Make starts from a clean slate. Time passes only through
// tw.Step, which makes the gap between two calls an exact amount of stepped time. Tests that look
// at the typed list use GetHapticTypes, while plain vibrations are counted apart with
// CountVibrations.
class HapticManagerTest : public FeedbackFixture {
protected:
    HapticManager* Make() {
        auto* m = engine::GameObject::Create("Haptics")->AddComponent<HapticManager>();
        tw.Step();
        return m;
    }
};

TEST_F(HapticManagerTest, CooldownDropsHapticsCloserThanATenth) {
    struct Case {
        float gap;
        int expected;
    };
    // The gaps lie on both sides of the 0.1 s cooldown: 0.05 and 0.09 leave one haptic, 0.15 and
    // 0.5 let the second through. Exactly 0.1 is not covered.
    for (const Case c : {Case{0.05f, 1}, Case{0.09f, 1}, Case{0.15f, 2}, Case{0.5f, 2}}) {
        SCOPED_TRACE(c.gap);
        haptics.Clear();
        HapticManager* m = Make();
        m->Vibrate(HapticType::LightImpact);
        tw.Step(1, c.gap);
        m->Vibrate(HapticType::MediumImpact);
        EXPECT_EQ(int(haptics.GetHapticTypes().size()), c.expected);
        EXPECT_EQ(haptics.GetHapticTypes().front(), HapticType::LightImpact);
        // Removes this round's manager at once and clears the registry, so that the next Make is
        // not a second instance beside a living one.
        engine::World::Current().DestroyImmediate(m->gameObject());
        SingletonRegistry::ResetAll();
    }
}

TEST_F(HapticManagerTest, DroppedHapticDoesNotMoveTheCheckpoint) {
    HapticManager* m = Make();
    m->Vibrate(HapticType::LightImpact);  // t0
    tw.Step(FramesFor(0.06f));
    m->Vibrate(HapticType::LightImpact);  // dropped: t0 + 0.06
    tw.Step(FramesFor(0.06f));
    // Had the dropped call restarted the cooldown, this one would come only 0.06 s after it and be
    // dropped too.
    m->Vibrate(HapticType::Success);  // t0 + 0.12 is past the first one's cooldown
    EXPECT_EQ(haptics.GetHapticTypes(),
              (std::vector<HapticType>{HapticType::LightImpact, HapticType::Success}));
}

TEST_F(HapticManagerTest, TriggersPlayTheirTypes) {
    HapticManager* m = Make();
    // With no cooldown, seven triggers in the same frame all get through, in call order.
    m->minTimeBetweenHaptic = 0.0f;
    m->TriggerSelection();
    m->TriggerSuccess();
    m->TriggerWarning();
    m->TriggerFailure();
    m->TriggerLightImpact();
    m->TriggerMediumImpact();
    m->TriggerHeavyImpact();
    EXPECT_EQ(haptics.GetHapticTypes(),
              (std::vector<HapticType>{HapticType::Selection, HapticType::Success, HapticType::Warning,
                                       HapticType::Failure, HapticType::LightImpact, HapticType::MediumImpact,
                                       HapticType::HeavyImpact}));
}

TEST_F(HapticManagerTest, MuteSilencesTypedHapticsAndTheToggleFlips) {
    HapticManager* m = Make();
    m->Mute();
    m->Vibrate(HapticType::SoftImpact);
    EXPECT_TRUE(haptics.GetCalls().empty());
    m->ToggleMute();
    EXPECT_FALSE(m->Muted());
    m->Vibrate(HapticType::SoftImpact);
    EXPECT_EQ(haptics.GetHapticTypes().size(), 1u);
}

TEST_F(HapticManagerTest, AndroidIsMutedFromCreation) {
    // Must precede Make, because the mute is decided at creation. The platform is global and the
    // fixture does not restore it, hence the reset at the end.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    HapticManager* m = Make();
    EXPECT_TRUE(m->Muted());
    m->Vibrate(HapticType::LightImpact);
    EXPECT_TRUE(haptics.GetCalls().empty());
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
}

TEST_F(HapticManagerTest, PlainVibrationsSkipTheirChecks) {
    HapticManager* m = Make();
    m->Mute();
    m->TriggerDefault();  // no mute, no cooldown
    m->TriggerDefault();
    EXPECT_EQ(haptics.CountVibrations(), 2);
    haptics.Clear();
    // One of these two passes although TriggerDefault has just run twice, so TriggerDefault does
    // not start the cooldown either.
    m->TriggerVibrate();  // no mute, but the cooldown
    m->TriggerVibrate();
    EXPECT_EQ(haptics.CountVibrations(), 1);
    tw.Step(FramesFor(0.12f));
    m->TriggerVibrate();
    EXPECT_EQ(haptics.CountVibrations(), 2);
}

TEST_F(HapticManagerTest, HapticNamesParse) {
    EXPECT_EQ(ParseHapticType("SoftImpact"), HapticType::SoftImpact);
    EXPECT_EQ(ParseHapticType("Selection"), HapticType::Selection);
    // Names match case-sensitively; an unknown one gives an empty optional.
    EXPECT_EQ(ParseHapticType("softimpact"), std::nullopt);
}

}  // namespace
}  // namespace drapa
