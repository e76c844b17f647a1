// The trigger broadphase finds exactly the pairs a test of every pair against every other finds: boxes
// touching or overlapping on all three axes, at least one of them a trigger, on layers that interact,
// not on one body. Lists of very different sizes are searched rather than swept, so the fixtures mix a
// crowd of small boxes with a few long ones, ties and touching ends on a coarse grid, and a box that
// reaches to infinity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/detail/TriggerSweep.h"

namespace {

using engine::PhysicsLayers;
using engine::detail::SweepBox;
using engine::detail::TriggerSweep;

struct Entry {
    int layer;
    bool trigger;
    std::uint32_t body;  // 0: none
    SweepBox box;
};

using PairList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

bool Touch(const SweepBox& a, const SweepBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY && a.minZ <= b.maxZ &&
           b.minZ <= a.maxZ;
}

PairList EveryPair(const std::vector<Entry>& entries, const PhysicsLayers& layers) {
    PairList out;
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        for (std::uint32_t j = i + 1; j < entries.size(); ++j) {
            const Entry& a = entries[i];
            const Entry& b = entries[j];
            if (!a.trigger && !b.trigger) continue;
            if (!layers.ShouldCollide(a.layer, b.layer)) continue;
            if (a.body != 0 && a.body == b.body) continue;
            if (Touch(a.box, b.box)) out.emplace_back(i, j);
        }
    return out;
}

PairList Found(TriggerSweep& sweep, const std::vector<Entry>& entries, const PhysicsLayers& layers) {
    sweep.RefreshBoxes([&](std::uint32_t shape, SweepBox& box, bool) { box = entries[shape].box; });
    PairList out;
    sweep.FindPairs(layers, [&](std::uint32_t a, std::uint32_t b) { out.emplace_back(std::min(a, b), std::max(a, b)); });
    std::sort(out.begin(), out.end());
    return out;
}

// Coordinates on a grid of quarters, so that ends meet exactly and boxes start together.
float Grid(std::mt19937& rng, float lo, float hi) {
    std::uniform_int_distribution<int> d(int(lo * 4.0f), int(hi * 4.0f));
    return float(d(rng)) * 0.25f;
}

SweepBox BoxAt(float x, float y, float z, float halfX, float halfY, float halfZ) {
    return SweepBox{x - halfX, y - halfY, z - halfZ, x + halfX, y + halfY, z + halfZ};
}

// A crowd of balls on layer 0, a few long gates and walls on layers 1 and 2, a middle-sized list on 3.
std::vector<Entry> Scene(std::mt19937& rng) {
    std::vector<Entry> out;
    std::uniform_int_distribution<int> body(0, 6);
    const int balls = std::uniform_int_distribution<int>(20, 90)(rng);
    for (int i = 0; i < balls; ++i)
        out.push_back({0, true, std::uint32_t(body(rng) == 0 ? 1 : 0),
                       BoxAt(Grid(rng, -4, 4), Grid(rng, 0, 1), Grid(rng, 0, 12), 0.25f, 0.25f, 0.25f)});
    const int few = std::uniform_int_distribution<int>(1, 3)(rng);
    for (int i = 0; i < few; ++i) {
        const float length = i == 0 ? Grid(rng, 4, 14) : Grid(rng, 0.25f, 2);
        out.push_back({1, false, 0, BoxAt(Grid(rng, -4, 4), 0.5f, Grid(rng, 0, 12), Grid(rng, 0.25f, 5), 1.0f, length)});
    }
    for (int i = 0; i < few; ++i)
        out.push_back({2, true, std::uint32_t(body(rng) == 0 ? 1 : 0),
                       BoxAt(Grid(rng, -4, 4), 0.5f, Grid(rng, 0, 12), 1.0f, 1.0f, Grid(rng, 0.25f, 8))});
    const int middle = std::uniform_int_distribution<int>(0, 20)(rng);
    for (int i = 0; i < middle; ++i)
        out.push_back({3, (i & 1) != 0, 0, BoxAt(Grid(rng, -4, 4), 0.5f, Grid(rng, 0, 12), 0.5f, 0.5f, 0.75f)});
    return out;
}

TriggerSweep Filled(const std::vector<Entry>& entries) {
    TriggerSweep sweep;
    sweep.BeginRebuild();
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        sweep.Add(entries[i].layer, entries[i].trigger, i, entries[i].body);
    sweep.FinishRebuild();
    return sweep;
}

TEST(TriggerSweepTest, FindsEveryTouchingPairAndNothingElseAsTheCrowdMoves) {
    std::mt19937 rng(17);
    for (int trial = 0; trial < 300; ++trial) {
        PhysicsLayers layers;
        for (int a = 0; a < 4; ++a)
            for (int b = a; b < 4; ++b)
                layers.SetCollision(a, b, std::uniform_int_distribution<int>(0, 3)(rng) != 0);
        std::vector<Entry> entries = Scene(rng);
        TriggerSweep sweep = Filled(entries);
        // Several steps: the first sorts the fresh lists, the later ones keep the order by insertion.
        for (int step = 0; step < 4; ++step) {
            ASSERT_EQ(Found(sweep, entries, layers), EveryPair(entries, layers)) << "trial " << trial << " step " << step;
            for (Entry& e : entries) {
                const float dz = Grid(rng, -1, 1);
                e.box.minZ += dz;
                e.box.maxZ += dz;
            }
        }
    }
}

TEST(TriggerSweepTest, ABoxReachingInfinityStillMeetsWhatItCovers) {
    PhysicsLayers layers;
    std::vector<Entry> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back({0, true, 0, BoxAt(0.0f, 0.0f, float(i), 0.25f, 0.25f, 0.25f)});
    const float inf = std::numeric_limits<float>::infinity();
    entries.push_back({1, false, 0, SweepBox{-1.0f, -1.0f, 10.0f, 1.0f, 1.0f, inf}});
    entries.push_back({1, false, 0, SweepBox{-1.0f, -1.0f, -inf, 1.0f, 1.0f, 3.0f}});
    TriggerSweep sweep = Filled(entries);
    const PairList found = Found(sweep, entries, layers);
    EXPECT_EQ(found, EveryPair(entries, layers));
    EXPECT_EQ(found.size(), 30u + 4u);
}

}  // namespace
