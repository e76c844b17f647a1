// Tests of the haptics back ends: the recorder, the rumble patterns and their timing on a fake
// motor, the current-haptics fallback, and the SDL motor without a controller.
// Depends on RecordingHaptics, RumbleHaptics, HapticPattern, SdlRumbleMotor, Haptics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/device/HapticPattern.h"
#include "engine/device/Haptics.h"
#include "engine/device/HapticsSystem.h"
#include "engine/device/RecordingHaptics.h"
#include "engine/device/RumbleHaptics.h"
#include "engine/device/SdlRumbleMotor.h"
#include "testkit/TestWorld.h"

namespace {

using namespace engine;

// None is left out because its pattern is empty, and the loops over this list demand at least one
// pulse. The list is written by hand, so a new type is covered only once it is added here.
constexpr HapticType kAllTypes[] = {
    HapticType::Selection,   HapticType::Success,     HapticType::Warning,
    HapticType::Failure,     HapticType::LightImpact, HapticType::MediumImpact,
    HapticType::HeavyImpact, HapticType::RigidImpact, HapticType::SoftImpact};

// One request to the motor: the test clock's reading when it arrived, the two strengths and the
// length asked for.
struct MotorCall {
    double time;
    float low;
    float high;
    double seconds;
};

// RumbleHaptics owns its motor through a unique_ptr, so a test can't easily look inside it
// afterwards. The fake writes into a vector and reads a clock that belong to the test, and holds
// both by reference, so both must outlive the haptics object.
class FakeMotor final : public RumbleMotor {
public:
    explicit FakeMotor(std::vector<MotorCall>& calls, const double& clock) : calls_(calls), clock_(clock) {}
    bool Rumble(float low, float high, double seconds) override {
        calls_.push_back({clock_, low, high, seconds});
        return true;
    }

private:
    std::vector<MotorCall>& calls_;
    const double& clock_;
};

class RumbleHapticsTest : public ::testing::Test {
protected:
    // The order of these members matters: calls and clock are declared before haptics, so they are
    // built first and destroyed last, and the motor's references stay valid throughout.
    std::vector<MotorCall> calls;
    double clock = 0.0;
    RumbleHaptics haptics{std::make_unique<FakeMotor>(calls, clock)};

    void Run(double seconds, double frame = 0.02) {
        // The small margin stops rounding from adding a frame. Run(0.5) should take 25 frames of
        // 0.02, but if the summed t ends slightly below 0.5, a plain comparison would run a 26th.
        for (double t = 0.0; t < seconds - 1e-9; t += frame) {
            // The clock moves before Update, so a pulse sent during a frame is stamped with the
            // time at that frame's end.
            clock += frame;
            haptics.Update(frame);
        }
    }
};

TEST(RecordingHaptics, RecordsTypedCallsAndVibrationsInOrderWithTheirTime) {
    RecordingHaptics haptics;
    haptics.PlayHaptic(HapticType::LightImpact);
    // The recorder's time comes from Update alone, so everything after this call is stamped 0.25.
    haptics.Update(0.25);
    haptics.Vibrate();
    haptics.PlayHaptic(HapticType::Success);
    // The recorder keeps even None, because it stores what was asked for and not what would be
    // felt.
    haptics.PlayHaptic(HapticType::None);
    const std::vector<HapticCall> expected = {
        {HapticCall::Kind::Haptic, HapticType::LightImpact, 0.0},
        {HapticCall::Kind::Vibration, HapticType::None, 0.25},
        {HapticCall::Kind::Haptic, HapticType::Success, 0.25},
        {HapticCall::Kind::Haptic, HapticType::None, 0.25},
    };
    EXPECT_EQ(haptics.GetCalls(), expected);
    // The typed list leaves out the vibration, which is counted separately.
    EXPECT_EQ(haptics.GetHapticTypes(),
              (std::vector<HapticType>{HapticType::LightImpact, HapticType::Success, HapticType::None}));
    EXPECT_EQ(haptics.CountVibrations(), 1);
    haptics.Clear();
    EXPECT_TRUE(haptics.GetCalls().empty());
}

TEST(HapticPattern, EveryTypeIsAShortOrderedPatternWithinTheMotorRange) {
    for (HapticType type : kAllTypes) {
        const std::span<const RumblePulse> pattern = GetHapticPattern(type);
        ASSERT_FALSE(pattern.empty()) << GetHapticTypeName(type);
        double last = 0.0;
        for (const RumblePulse& pulse : pattern) {
            // Pulses must be sorted by start time. Equal starts are allowed, and starting from 0
            // also rules out a negative first time.
            EXPECT_GE(pulse.at, last) << GetHapticTypeName(type);
            last = pulse.at;
            EXPECT_GT(pulse.duration, 0.0);
            EXPECT_LE(pulse.at + pulse.duration, 0.3)
                << GetHapticTypeName(type) << " is a haptic, not a buzz";
            for (float s : {pulse.lowFrequency, pulse.highFrequency}) {
                EXPECT_GE(s, 0.0f);
                EXPECT_LE(s, 1.0f);
            }
            // Either motor may rest during a pulse, but not both, since that pulse would be
            // silent.
            EXPECT_GT(pulse.lowFrequency + pulse.highFrequency, 0.0f);
        }
    }
    EXPECT_TRUE(GetHapticPattern(HapticType::None).empty());
    // A value outside the enum gives an empty pattern, just as None does.
    EXPECT_TRUE(GetHapticPattern(static_cast<HapticType>(42)).empty());
}

TEST(HapticPattern, ImpactsGrowFromLightToHeavyAndTheVibrationIsLongest) {
    // Sums strength times duration over the pulses, so patterns of different shapes can be ranked.
    // A pulse of 0.5 low and 0.5 high for 0.1 s counts as 0.1.
    auto energy = [](std::span<const RumblePulse> pattern) {
        double sum = 0.0;
        for (const RumblePulse& p : pattern)
            sum += (p.lowFrequency + p.highFrequency) * p.duration;
        return sum;
    };
    EXPECT_LT(energy(GetHapticPattern(HapticType::LightImpact)),
              energy(GetHapticPattern(HapticType::MediumImpact)));
    EXPECT_LT(energy(GetHapticPattern(HapticType::MediumImpact)),
              energy(GetHapticPattern(HapticType::HeavyImpact)));
    EXPECT_LT(energy(GetHapticPattern(HapticType::Selection)),
              energy(GetHapticPattern(HapticType::LightImpact)));
    for (HapticType type : kAllTypes)
        EXPECT_LT(energy(GetHapticPattern(type)), energy(GetVibrationPattern()));
}

TEST_F(RumbleHapticsTest, AnImpactRumblesAtOnce) {
    // No Update follows, so the call recorded below must have been sent from inside PlayHaptic.
    haptics.PlayHaptic(HapticType::HeavyImpact);
    ASSERT_EQ(calls.size(), 1u);
    const RumblePulse& pulse = GetHapticPattern(HapticType::HeavyImpact)[0];
    EXPECT_FLOAT_EQ(calls[0].low, pulse.lowFrequency);
    EXPECT_FLOAT_EQ(calls[0].high, pulse.highFrequency);
    EXPECT_DOUBLE_EQ(calls[0].seconds, pulse.duration);
    // Nothing is left waiting, which holds only while the heavy impact is a single pulse.
    EXPECT_EQ(haptics.CountPendingPulses(), 0);
}

TEST_F(RumbleHapticsTest, LaterPulsesKeepThePatternsRhythm) {
    haptics.PlayHaptic(HapticType::Failure);
    Run(0.5);
    const std::span<const RumblePulse> pattern = GetHapticPattern(HapticType::Failure);
    // This must be fatal, because the loop below indexes calls by the pattern's length.
    ASSERT_EQ(calls.size(), pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Sent on the first frame at or after the pulse's time.
        EXPECT_GE(calls[i].time, pattern[i].at - 1e-9);
        // The 0.02 here is Run's default frame and has to change with it. A pulse due at 0.05
        // would go out on the frame ending at 0.06, which is within one frame of its time.
        EXPECT_LT(calls[i].time, pattern[i].at + 0.02 + 1e-9);
    }
}

TEST_F(RumbleHapticsTest, ANewerHapticCutsTheRestOfTheOlderOne) {
    haptics.PlayHaptic(HapticType::Failure);
    // Two frames pass, which must be too short for Failure's second pulse. The expected two calls
    // are Failure's first pulse and the light impact, so moving that second pulse to 0.04 or
    // earlier would break the count.
    Run(0.04);
    haptics.PlayHaptic(HapticType::LightImpact);
    // Running well past the old pattern's end shows that its remaining pulses were dropped and not
    // just delayed.
    Run(0.5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[1].high, GetHapticPattern(HapticType::LightImpact)[0].highFrequency);
}

TEST_F(RumbleHapticsTest, VibrationIsOneLongFullPulse) {
    haptics.Vibrate();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].low, 1.0f);
    EXPECT_GE(calls[0].seconds, 0.3);
}

TEST_F(RumbleHapticsTest, NoneAndUnknownTypesFeelNothingAndUnknownIsLoggedOnce) {
    testkit::LogCapture log;
    haptics.PlayHaptic(HapticType::None);
    haptics.PlayHaptic(static_cast<HapticType>(77));
    // A second, different unknown value still adds no log line, so the message appears once for
    // the haptics object and not once per value.
    haptics.PlayHaptic(static_cast<HapticType>(-3));
    // Letting time pass shows that nothing was queued for later either.
    Run(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count("unknown haptic type"), 1);
}

TEST_F(RumbleHapticsTest, BadFrameTimesDoNotRushAPattern) {
    haptics.PlayHaptic(HapticType::Success);
    // Success has one pulse still waiting here. Infinity would make it due at once, NaN would
    // spoil later time comparisons and a negative step would push it back. The counts below show
    // that none of the three sends or drops it.
    haptics.Update(std::numeric_limits<double>::infinity());
    haptics.Update(std::numeric_limits<double>::quiet_NaN());
    haptics.Update(-5.0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(haptics.CountPendingPulses(), 1);
}

TEST(RumbleHaptics, WithoutAMotorNothingBreaks) {
    RumbleHaptics haptics(nullptr);
    haptics.PlayHaptic(HapticType::Warning);
    // One second is longer than the 0.3 s limit on the patterns, so nothing may still be pending.
    haptics.Update(1.0);
    EXPECT_EQ(haptics.CountPendingPulses(), 0);
}

TEST(SdlRumbleMotor, WithoutAControllerPulsesDoNothing) {
    SdlRumbleMotor motor;
    // With a real controller the calls below could succeed and shake it, so the test applies only
    // when none is attached.
    if (motor.HasController()) GTEST_SKIP() << "a real game controller is attached";
    EXPECT_FALSE(motor.Rumble(1.0f, 1.0f, 0.1));
    EXPECT_FALSE(motor.Rumble(std::numeric_limits<float>::quiet_NaN(), -1.0f, -1.0));
}

TEST(CurrentHaptics, FallsBackToSilenceAndFollowsTheSetBackEnd) {
    EXPECT_STREQ(GetCurrentHaptics().GetBackendName(), "null");
    RecordingHaptics recorder;
    SetCurrentHaptics(&recorder);
    GetCurrentHaptics().PlayHaptic(HapticType::SoftImpact);
    // Only a raw pointer to the local recorder is registered, so it is cleared before the recorder
    // goes out of scope. The heavy impact that follows must not reach the recorder.
    SetCurrentHaptics(nullptr);
    GetCurrentHaptics().PlayHaptic(HapticType::HeavyImpact);
    EXPECT_EQ(recorder.GetHapticTypes(), std::vector<HapticType>{HapticType::SoftImpact});
}

TEST(CreateHaptics, HeadlessFeelsNothingAndTheDesktopRumbles) {
    EXPECT_STREQ(CreateHaptics(true)->GetBackendName(), "null");
    EXPECT_STREQ(CreateHaptics(false)->GetBackendName(), "rumble");
}

TEST(HapticType, NamesAndValuesMatchTheGamesRecords) {
    // The numbers are fixed, so a new type put in the middle of the enum would shift those after
    // it and fail here.
    EXPECT_EQ(static_cast<int>(HapticType::Selection), 0);
    EXPECT_EQ(static_cast<int>(HapticType::SoftImpact), 8);
    EXPECT_EQ(static_cast<int>(HapticType::None), 9);
    EXPECT_STREQ(GetHapticTypeName(HapticType::RigidImpact), "RigidImpact");
    EXPECT_STREQ(GetHapticTypeName(static_cast<HapticType>(12)), "unknown");
}

}  // namespace

namespace {

using namespace engine;

TEST(HapticsSystem, BecomesCurrentAdvancesPatternsEachFrameAndLetsGo) {
    std::vector<MotorCall> calls;
    double clock = 0.0;
    {
        HapticsSystem system(std::make_unique<RumbleHaptics>(std::make_unique<FakeMotor>(calls, clock)));
        EXPECT_STREQ(GetCurrentHaptics().GetBackendName(), "rumble");
        GetCurrentHaptics().PlayHaptic(HapticType::Success);
        EXPECT_EQ(calls.size(), 1u);
        // Ten frames of 0.02 give 0.2 s, which has to reach the last pulse of Success. The clock
        // stays at 0 because only the number of calls is checked.
        for (int frame = 0; frame < 10; ++frame)
            system.BeginFrame(0.02f);
        EXPECT_EQ(calls.size(), GetHapticPattern(HapticType::Success).size());
    }
    EXPECT_STREQ(GetCurrentHaptics().GetBackendName(), "null");
}

TEST(HapticsSystem, WithoutABackEndFeelsNothing) {
    // A null back end is replaced by the silent one, so haptics() and BeginFrame work without a
    // check by the caller.
    HapticsSystem system(nullptr);
    EXPECT_STREQ(system.haptics().GetBackendName(), "null");
    system.BeginFrame(0.02f);
}

}  // namespace
