// Tests of Random: seeding and state copies, range bounds (including the extreme draws, forced
// through crafted states), and the shape of the distributions.
#include "engine/runtime/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Xorshift output is s3 ^ (s3 >> 19) ^ t ^ (t >> 8) with t from s0: s0 = 0 leaves s3's part alone.
constexpr Random::State kLargestDraw{0, 1, 2, 0xFFFFE000u};  // Next draw: 0xFFFFFFFF.
// With s0 = 0 and s3 = 0 each term of the output is 0. The 1 and 2 in the middle words keep the
// state from being all zero, which SetState refuses.
constexpr Random::State kSmallestDraw{0, 1, 2, 0};           // Next draw: 0.

// Takes the generator by reference, so the caller's sequence moves on by count draws. Comparing
// two generators this way leaves both further along, and a later comparison has to start from
// fresh or re-seeded ones.
std::vector<std::uint32_t> Draw(Random& random, int count) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.NextUInt());
    return out;
}

// The range tests below rest on these two states, so they are checked on the raw draw first. For
// the largest, 0xFFFFE000 >> 19 is 0x1FFF, which fills exactly the low thirteen bits that s3
// leaves clear.
TEST(RandomState, CraftedStatesGiveTheExtremeDraws) {
    Random r;
    r.SetState(kLargestDraw);
    EXPECT_EQ(r.NextUInt(), 0xFFFFFFFFu);
    r.SetState(kSmallestDraw);
    EXPECT_EQ(r.NextUInt(), 0u);
}

TEST(RandomState, SameSeedSameSequenceAndDifferentSeedsDiffer) {
    Random a(501);
    Random b;
    // Seeded after default construction, to show that InitState and the seeding constructor lead
    // to the same sequence.
    b.InitState(501);
    EXPECT_EQ(Draw(a, 100), Draw(b, 100));
    Random c(502);
    // A fresh generator, because a is already 100 draws into the sequence for 501.
    Random d(501);
    EXPECT_NE(Draw(c, 4), Draw(d, 4));
    // Re-seeding restarts the sequence.
    a.InitState(501);
    // Only a generator that has not drawn yet can show that a went back to the start.
    Random e(501);
    EXPECT_EQ(Draw(a, 10), Draw(e, 10));
}

TEST(RandomState, EverySeedGivesAUsableState) {
    // Zero, a negative seed and both ends of int are the values where seed arithmetic is most
    // likely to collapse or overflow.
    for (const int seed : {0, 1, -1, 999, INT_MIN, INT_MAX}) {
        Random r(seed);
        // All zero is the fixed point of xorshift: shifts and xors of zeros give zero again, so
        // such a generator would return 0 forever.
        EXPECT_NE(r.GetState(), Random::State{}) << seed;
        const auto draws = Draw(r, 8);
        EXPECT_NE(draws[0], draws[1]) << seed;
    }
}

TEST(RandomState, ACopiedStateReplaysTheSameDraws) {
    Random r(7);
    // One draw is spent first, so the saved state lies inside the sequence and is not merely what
    // the seed produced.
    r.Range(0, 10);
    const Random::State saved = r.GetState();
    const float first = r.Range(-3.0f, 3.0f);
    const int second = r.Range(0, 1000);
    const glm::vec3 third = r.OnUnitSphere();
    // Going back to the saved state must replay the float, integer and sphere draws in the same
    // order. Exact equality is right even for floats, since the same words go through the same
    // arithmetic.
    r.SetState(saved);
    EXPECT_EQ(r.Range(-3.0f, 3.0f), first);
    EXPECT_EQ(r.Range(0, 1000), second);
    EXPECT_EQ(r.OnUnitSphere(), third);
    // The state is four plain words: a copy in another instance continues identically.
    Random other;
    // Taken after the replay, so both instances stand at the same point when the twenty draws are
    // compared.
    other.SetState(r.GetState());
    EXPECT_EQ(Draw(other, 20), Draw(r, 20));
}

TEST(RandomState, AnAllZeroStateIsRefusedWithALogLine) {
    int warnings = 0;
    // The count below must be exact, so the log's memory of repeated lines is cleared before
    // anything is logged.
    Log::ForgetRepeats();
    Log::SetEchoToStderr(false);
    // The id is kept because the listener holds a reference to the local warnings and has to be
    // removed before this function returns.
    const int id =
        Log::AddListener([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    Random r(3);
    const Random::State before = r.GetState();
    // A value-initialised State has four zero words. The refusal must leave the earlier state in
    // place, which the last check confirms.
    r.SetState(Random::State{});
    Log::RemoveListener(id);
    Log::SetEchoToStderr(true);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(r.GetState(), before);
}

TEST(RandomGlobal, PrivateDrawsBetweenSaveAndRestoreLeaveTheGlobalSequenceAlone) {
    Random& global = Random::Global();
    global.InitState(42);
    // Makes only the draws the global sequence is meant to make, so any disturbance of the global
    // generator shows up as a difference from it.
    Random reference(42);
    EXPECT_EQ(global.NextUInt(), reference.NextUInt());

    // The selectors' pattern: save, install a private state, draw, keep the advanced state, restore.
    Random::State privateState = Random(501).GetState();
    // Has to come before the private state is installed; after that the global position could not
    // be recovered.
    const Random::State saved = global.GetState();
    global.SetState(privateState);
    const int firstPick = global.Range(0, 4);
    // Read back before the restore. Without this step the private sequence would start from its
    // old state and repeat the same pick the next time.
    privateState = global.GetState();
    global.SetState(saved);

    EXPECT_EQ(Draw(global, 10), Draw(reference, 10));
    // Makes the same pick without any swapping. Matching both the value and the state afterwards
    // shows that borrowing the global generator does not alter the private sequence.
    Random privateReference(501);
    EXPECT_EQ(firstPick, privateReference.Range(0, 4));
    EXPECT_EQ(privateState, privateReference.GetState());
    EXPECT_EQ(&Random::Global(), &global);
}

// One call of Range(min, max) with its expected results. The first bound is included and the
// second is not, whichever is larger: (0, 10) gives 0 to 9, while (10, 0) gives 1 to 10.
struct IntRangeCase {
    int min, max;
    int lowest, highest;  // The closed interval every draw must fall in.
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideAndReachesBothEnds) {
    const auto [min, max, lowest, highest] = GetParam();
    Random r(11);
    bool sawLowest = false, sawHighest = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(min, max);
        // ASSERT leaves the test at the first bad value, so a broken range does not print up to
        // 20000 failures.
        ASSERT_GE(v, lowest) << min << ".." << max;
        ASSERT_LE(v, highest) << min << ".." << max;
        sawLowest |= v == lowest;
        sawHighest |= v == highest;
    }
    // Only a narrow range can be expected to hit both ends in 20000 draws; with ten values each
    // end comes up about 2000 times. The cast is needed because the widest case spans 4294967294,
    // which overflows int.
    if (static_cast<long long>(highest) - lowest < 50) {
        EXPECT_TRUE(sawLowest);
        EXPECT_TRUE(sawHighest);
    }
    // The extreme draws land exactly on the ends, never past them.
    r.SetState(kSmallestDraw);
    const int fromSmallest = r.Range(min, max);
    r.SetState(kLargestDraw);
    const int fromLargest = r.Range(min, max);
    EXPECT_EQ(fromSmallest, min);
    // The largest draw lands on the end farthest from min: 9 for (0, 10), 1 for (10, 0), and min
    // itself when the bounds are equal.
    EXPECT_EQ(fromLargest, min < max ? highest : min > max ? lowest : min);
}

// Besides ordinary ranges the table holds equal bounds, reversed bounds, ranges with a single
// possible value such as (1, 0), and spans wider than int can hold.
INSTANTIATE_TEST_SUITE_P(Table, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 10, 0, 9}, IntRangeCase{-5, 5, -5, 4},
                                           IntRangeCase{0, 1, 0, 0}, IntRangeCase{3, 3, 3, 3},
                                           IntRangeCase{-7, -7, -7, -7}, IntRangeCase{10, 0, 1, 10},
                                           IntRangeCase{-1, -3, -2, -1}, IntRangeCase{1, 0, 1, 1},
                                           IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
                                           IntRangeCase{INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX},
                                           IntRangeCase{INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1}));

// Here both bounds can be returned, unlike the integer form. The expected interval is listed
// separately because min may be the larger bound, as in (5, 2), which must stay within 2 to 5.
struct FloatRangeCase {
    float min, max;
    float lowest, highest;
};

class RandomFloatRange : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRange, StaysInsideAndIncludesBothEnds) {
    const auto [min, max, lowest, highest] = GetParam();
    Random r(5);
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Range(min, max);
        ASSERT_GE(v, lowest);
        ASSERT_LE(v, highest);
    }
    // Random draws would hardly ever hit a float bound exactly, so both ends are forced. The
    // comparison is exact: rounding must neither miss max nor pass it.
    r.SetState(kSmallestDraw);
    EXPECT_EQ(r.Range(min, max), min);
    r.SetState(kLargestDraw);
    EXPECT_EQ(r.Range(min, max), max);
}

// The span from -kFloatMax to kFloatMax overflows float, so computing max - min in float would
// give infinity.
constexpr float kFloatMax = std::numeric_limits<float>::max();
INSTANTIATE_TEST_SUITE_P(Table, RandomFloatRange,
                         ::testing::Values(FloatRangeCase{0.0f, 1.0f, 0.0f, 1.0f},
                                           FloatRangeCase{-2.5f, 2.5f, -2.5f, 2.5f},
                                           FloatRangeCase{1.0f, 1.0f, 1.0f, 1.0f},
                                           FloatRangeCase{5.0f, 2.0f, 2.0f, 5.0f},
                                           FloatRangeCase{-300.0f, 300.0f, -300.0f, 300.0f},
                                           FloatRangeCase{-kFloatMax, kFloatMax, -kFloatMax, kFloatMax}));

TEST(RandomFloatRange, ABoundThatIsNotFiniteGivesTheMinimumAndALogLine) {
    int warnings = 0;
    Log::ForgetRepeats();
    Log::SetEchoToStderr(false);
    const int id =
        Log::AddListener([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    Random r(1);
    const float inf = std::numeric_limits<float>::infinity();
    // In each of these calls the result is the min argument itself, even where that is the bound
    // that is not finite. The NaN case needs isnan, since NaN compares unequal to itself.
    EXPECT_EQ(r.Range(0.0f, inf), 0.0f);
    EXPECT_EQ(r.Range(-inf, 1.0f), -inf);
    EXPECT_TRUE(std::isnan(r.Range(std::nanf(""), 1.0f)));
    Log::RemoveListener(id);
    Log::SetEchoToStderr(true);
    EXPECT_EQ(warnings, 3);
}

TEST(RandomValue, CoversZeroToOneInclusive) {
    Random r;
    r.SetState(kSmallestDraw);
    EXPECT_EQ(r.Value(), 0.0f);
    r.SetState(kLargestDraw);
    // 1.0 itself can come out, so an index computed as int(Value() * n) can reach n.
    EXPECT_EQ(r.Value(), 1.0f);
}

TEST(RandomDistribution, IntegerRangeIsUniform) {
    Random r(2024);
    constexpr int kBins = 10;
    constexpr int kDraws = 100000;
    std::array<int, kBins> counts{};
    // Relies on the excluded upper bound: a draw equal to kBins would write past the end of the
    // array.
    for (int i = 0; i < kDraws; ++i)
        ++counts[static_cast<std::size_t>(r.Range(0, kBins))];
    double chiSquare = 0.0;
    // 10000 draws are expected in each bin. A bin holding 10100 adds 100 * 100 / 10000 = 1 to the
    // sum.
    const double expected = static_cast<double>(kDraws) / kBins;
    for (int c : counts)
        chiSquare += (c - expected) * (c - expected) / expected;
    // Nine degrees of freedom: 30 is far in the tail (p < 0.001) for a fair generator.
    EXPECT_LT(chiSquare, 30.0);
}

TEST(RandomDistribution, ValueHasTheMomentsOfAUniform) {
    Random r(99);
    constexpr int kDraws = 100000;
    double sum = 0.0, sumSquares = 0.0;
    int below = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double v = r.Value();
        sum += v;
        sumSquares += v * v;
        below += v < 0.25;
    }
    // The variance is the mean of the squares minus the square of the mean, for a uniform value
    // 1/3 - 1/4 = 1/12. The mean's standard error over 100000 draws is about 0.0009, so the
    // tolerance of 0.005 is wide, and the fixed seed makes each run repeat the same draws.
    const double mean = sum / kDraws;
    EXPECT_NEAR(mean, 0.5, 0.005);
    EXPECT_NEAR(sumSquares / kDraws - mean * mean, 1.0 / 12.0, 0.002);
    EXPECT_NEAR(static_cast<double>(below) / kDraws, 0.25, 0.006);
}

TEST(RandomDistribution, InsideUnitSphereFillsTheBallByVolume) {
    Random r(3);
    constexpr int kDraws = 50000;
    glm::dvec3 sum(0.0);
    int innerHalf = 0;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = r.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // Summed in double so that rounding over 50000 points does not show up as a shift of the
        // mean.
        sum += glm::dvec3(p);
        innerHalf += glm::length(p) < 0.5f;
    }
    EXPECT_LT(glm::length(sum / double(kDraws)), 0.01);
    // A ball of half the radius holds an eighth of the volume.
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.125, 0.006);
}

// Half the radius holds a quarter of the area. A point built from a uniform angle and a uniform
// radius would crowd the centre and put half of the draws there.
TEST(RandomDistribution, InsideUnitCircleFillsTheDiscByArea) {
    Random r(4);
    constexpr int kDraws = 50000;
    int innerHalf = 0;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        innerHalf += glm::length(p) < 0.5f;
    }
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.25, 0.008);
}

// Uniform on the sphere: the mean is the centre and a cap above height 0.5 holds a quarter.
void ExpectUniformOnSphere(const std::vector<glm::vec3>& points) {
    glm::dvec3 sum(0.0);
    int cap = 0;
    for (const auto& p : points) {
        // Inside a helper ASSERT returns only from the helper; the calling test carries on.
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        sum += glm::dvec3(p);
        // On a sphere, bands of equal height have equal area, so the part above 0.5 is (1 - 0.5) /
        // 2 = 0.25 of the surface.
        cap += p.y > 0.5f;
    }
    EXPECT_LT(glm::length(sum / double(points.size())), 0.015);
    EXPECT_NEAR(static_cast<double>(cap) / points.size(), 0.25, 0.008);
}

TEST(RandomDistribution, OnUnitSphereIsUniformOnTheSurface) {
    Random r(8);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 50000; ++i)
        points.push_back(r.OnUnitSphere());
    ExpectUniformOnSphere(points);
}

TEST(RandomDistribution, RotationUniformTurnsAnyAxisUniformlyAndHasTheRightAngleSpread) {
    Random r(9);
    std::vector<glm::vec3> forwards, ups;
    double angleSum = 0.0;
    constexpr int kDraws = 50000;
    for (int i = 0; i < kDraws; ++i) {
        const glm::quat q = r.RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Two axes are followed because one is not enough: rotations could spread forward evenly
        // and still favour certain turns about it.
        forwards.push_back(q * glm::vec3(0, 0, 1));
        ups.push_back(q * glm::vec3(0, 1, 0));
        // q and -q are the same rotation, so the sign of w is dropped: w = 0.5 and w = -0.5 both
        // mean 120 degrees. The min guards against a w that rounding has pushed above 1, where
        // acos gives NaN.
        angleSum += 2.0 * std::acos(std::min(1.0, std::fabs(double(q.w))));
    }
    ExpectUniformOnSphere(forwards);
    ExpectUniformOnSphere(ups);
    // Uniform rotations have angle density (1 - cos a) / pi on [0, pi]: mean pi/2 + 2/pi. A
    // rotation built from a uniform axis and a uniform angle would average pi/2.
    EXPECT_NEAR(angleSum / kDraws, 1.5707963 + 0.6366198, 0.01);
}

TEST(RandomColorHSV, ChannelsFollowTheirRanges) {
    Random r(12);
    for (int i = 0; i < 1000; ++i) {
        // With saturation fixed at 0 the hue has no effect and all three channels equal the value,
        // which lies between 0.2 and 0.8. Alpha is left out here and must come back as 1.
        const glm::vec4 grey = r.ColorHSV(0.0f, 1.0f, 0.0f, 0.0f, 0.2f, 0.8f);
        EXPECT_FLOAT_EQ(grey.r, grey.g);
        EXPECT_FLOAT_EQ(grey.g, grey.b);
        EXPECT_GE(grey.r, 0.2f - 1e-6f);
        EXPECT_LE(grey.r, 0.8f + 1e-6f);
        EXPECT_EQ(grey.a, 1.0f);
        // Hue 0 at full saturation and value is pure red. The last pair is the alpha range, closed
        // to a single value so that it can be compared exactly.
        const glm::vec4 red = r.ColorHSV(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f);
        EXPECT_NEAR(red.r, 1.0f, 1e-5f);
        EXPECT_NEAR(red.g, 0.0f, 1e-5f);
        EXPECT_NEAR(red.b, 0.0f, 1e-5f);
        EXPECT_EQ(red.a, 0.5f);
    }
}

}  // namespace
}  // namespace engine
