// Gates and proximity notices: previews with worked numbers, rolls inside their ranges and never 0,
// the length gate that never shortens, difficulty scaling, one use per gate group, one action for
// a notice and a contact in the same frame, the sensor's single notice and the pair switcher.
#include <gtest/gtest.h>

#include <set>

#include "game/player/DrapaController.h"
#include "game/track/DisableObjectWhenSnakeReaches.h"
#include "game/track/MultiplierPositionSwitcher.h"
#include "game/track/SnakeIsCloseBehaviour.h"
#include "tests/game/track/TrackFixture.h"

namespace drapa {
namespace {

using engine::GameObject;

// The amount on a gate, the number it shows and the balls the drapa then gains or loses have to
// agree, and the tests follow that chain. Preview and roll are checked with fixed inputs. Then
// gates are built on a level with MakeGate, given an amount by a notice or by hand, and set off by
// a contact or by OnSnakeReached, after which the drapa's columns and balls are counted. The
// difficulty and switch settings are shared static values, so the tests set them before creating
// or rolling whatever reads them. The last tests cover the sensor that sends the notices and the
// switcher that swaps a pair's sides.
TEST(GatePreview, WorkedNumbers) {
    struct Case {
        int amount;
        bool isWidth;
        std::vector<int> lengths;
        int preview;
        const char* text;
    };
    // An odd count grows and shrinks on the right first, an even one on the left, a column at a time.
    const Case cases[] = {
        {5, true, {4, 9, 6}, 26, "+26"},           // odd: 3 copies of the right 6, 2 of the left 4
        {5, true, {4, 9, 6, 2}, 16, "+16"},        // even: 3 copies of the left 4, 2 of the right 2
        {-3, true, {5, 6, 7, 8, 9}, -22, "-22"},   // odd: the 9, then the 5, then the 8
        {-3, true, {5, 5, 6, 7}, -17, "-17"},      // even: the first 5, then the 7, then the 5
        {4, false, {3, 3, 3}, 12, "+12"},          // a length gate: per column
        {2, true, {}, 2, "+2"},                    // no columns: the amount itself
        {-5, true, {2, 3}, -5, "-5"},              // more than there are: every ball, once
        {-1, true, {4, 8}, -4, "-4"},              // even: the left one
        {-1, true, {4, 8, 5}, -5, "-5"},           // odd: the right one
        {1, true, {4, 8}, 4, "+4"},                // even: a copy of the left one
        {1, true, {4, 8, 5}, 5, "+5"},             // odd: a copy of the right one
    };
    // The side is chosen anew at each step, because adding or removing a column changes odd to
    // even. From {4, 9, 6} the copies are 6, 4, 6, 4, 6, which makes 26; from {5, 5, 6, 7} the
    // losses are 5, 7, 5, which makes 17.
    for (const Case& c : cases) {
        const int p = MultiplierBehaviour::PreviewBalls(c.amount, c.isWidth, c.lengths);
        EXPECT_EQ(p, c.preview) << c.amount;
        EXPECT_EQ(MultiplierBehaviour::PreviewText(c.amount, p), c.text) << c.amount;
    }
}

class GateTest : public TrackFixture {};

TEST_F(GateTest, WidthPreviewIsWhatTheDrapaGainsOrLoses) {
    struct Case {
        int width, extraBalls, amount;
    };
    // The last case asks for five columns fewer when there are two. All 2 x 3 + 1 = 7 balls go,
    // and the preview must say -7 and not more.
    const Case cases[] = {{3, 2, 5}, {3, 2, -2}, {4, 3, 3}, {4, 3, -3}, {5, 4, 4}, {5, 4, -4}, {2, 1, -5}};
    for (const Case& c : cases) {
        DrapaBehaviour* d = MakeLevel(c.width, 3);
        d->AddBalls(c.extraBalls);  // uneven columns, so the side matters
        test_.Step();
        // The preview has to be taken before AddColumns, because it is worked out from the column
        // lengths as they are now.
        const int preview =
            MultiplierBehaviour::PreviewBalls(c.amount, true, MultiplierBehaviour::ColumnLengths(d));
        const int before = d->GetBallsCount();
        d->AddColumns(c.amount);
        test_.Step();
        EXPECT_EQ(d->GetBallsCount() - before, preview)
            << c.width << " columns, " << c.extraBalls << " extra balls, amount " << c.amount;
        // Each case builds a whole level, so its three roots are destroyed and a frame is run
        // before the next one is made.
        engine::Destroy(d->gameObject());
        engine::Destroy(lm_->gameObject());
        engine::Destroy(lc_->gameObject());
        test_.Step();
    }
}

TEST_F(GateTest, RollsReachTargetsInsideTheirRangesAndAreNeverZero) {
    MakeLevel(2, 3);
    GameObject* group = GameObject::Create("Group");
    MultiplierBehaviour* width = MakeGate(group, true).gate;
    MultiplierBehaviour* length = MakeGate(group, false).gate;
    // The upper end of the width range comes from the drapa, so the level has to exist before the
    // gates are made.
    EXPECT_EQ(width->widthRange.Max, 30) << "the drapa's MaxColumns";
    EXPECT_EQ(length->lengthRange.Max, 50);
    EXPECT_EQ(length->lengthRangeVeryGood.Max, 50);
    std::set<int> targets;
    for (int k = 0; k < 400; ++k) {
        // A first argument above 0.5 selects the generous range. Alternating 0 and 1 covers both,
        // while the column count runs from 1 to 9.
        const float r = float(k % 2);  // both the normal and the generous range
        const int columns = 1 + k % 9;
        const int w = width->RollAmount(r, columns, 1);
        const RangeInt& wr = r > 0.5f ? width->widthRangeVeryGood : width->widthRange;
        EXPECT_NE(w, 0);
        // The roll picks a target width and returns the difference to the present one. The upper
        // end of a range is not included, so {4, 5} contains just 4.
        const bool reached = columns + w >= wr.Min && columns + w < wr.Max;
        const bool zeroReplaced = w == 1 && columns >= wr.Min && columns < wr.Max;  // 1 stands in for 0
        EXPECT_TRUE(reached || zeroReplaced) << columns << " + " << w;
        // The resulting width is collected and not the amount, because amounts would differ with
        // the column count even if the target were the same each time.
        targets.insert(columns + w);
        const int l = length->RollAmount(r, 1, 10);
        EXPECT_NE(l, 0);
        EXPECT_GT(l, 0) << "a length gate never shortens";
    }
    EXPECT_GT(targets.size(), 10u) << "the roll spreads over the range";

    // A target range of exactly the present count rolls 0, which becomes 1.
    width->widthRange = {4, 5};
    width->widthRangeVeryGood = {4, 5};
    // The target is 4 and there are 4 columns, so the difference is 0 and is replaced by 1.
    EXPECT_EQ(width->RollAmount(0.0f, 4, 1), 1);
    EXPECT_EQ(width->RollAmount(1.0f, 4, 1), 1);
    // A width gate may shrink the drapa.
    width->widthRange = {1, 2};
    // The single target of 1 column from 6 gives 1 - 6 = -5. A width gate returns this as it is,
    // while a length gate would not go below zero.
    EXPECT_EQ(width->RollAmount(0.0f, 6, 1), -5);
}

TEST_F(GateTest, LengthGateBelowThePresentLengthRollsThreeOrFour) {
    MakeLevel(1, 3);
    MultiplierBehaviour* g = MakeGate(GameObject::Create("Group"), false).gate;
    // Both ranges end far below the present length of 20, so a target inside them would mean
    // shortening. The gate gives a small gain instead.
    g->lengthRange = {1, 5};
    g->lengthRangeVeryGood = {2, 6};
    std::set<int> seen;
    for (int k = 0; k < 200; ++k)
        seen.insert(g->RollAmount(float(k % 2), 1, 20));
    // Comparing the whole set shows two things: nothing but 3 and 4 came up, and both did within
    // 200 rolls.
    EXPECT_EQ(seen, (std::set<int>{3, 4}));
}

TEST_F(GateTest, DifficultyScalesGainsAndAScaledZeroBecomesOne) {
    MakeLevel(1, 3);
    MultiplierBehaviour* g = MakeGate(GameObject::Create("Group"), true).gate;
    PreLoader::DifficultyConfig.UseDifficulty = true;
    PreLoader::DifficultyConfig.GateMultiplier = 0.5f;
    // The win rate is replaced by a fixed 1, which makes the multiplier exactly the configured
    // 0.5.
    DifficultyConfig::WinRateSource = [] { return 1.0f; };
    ASSERT_FLOAT_EQ(PreLoader::DifficultyConfig.Gate(), 0.5f);
    struct Case {
        RangeInt range;
        int columns;
        int amount;
    };
    // The scaled gain is cut down to a whole number: 9 - 2 = 7 becomes 3.5 and then 3. For the
    // first case this gives 0, which is raised to 1 so that a gate still does something.
    for (Case c : {Case{{3, 4}, 2, 1},      // 1 x 0.5 = 0 -> 1
                   Case{{9, 10}, 2, 3},     // 7 x 0.5 = 3
                   Case{{1, 2}, 5, -4}}) {  // losses are not scaled
        // Both ranges are set to the same single target, so the result does not depend on which of
        // them the roll uses.
        g->widthRange = g->widthRangeVeryGood = c.range;
        EXPECT_EQ(g->RollAmount(0.0f, c.columns, 1), c.amount) << c.range.Min;
    }
}

TEST_F(GateTest, WidthGateGrowsNoFurtherThanMaxColumnsAndSaysSo) {
    DrapaBehaviour* d = MakeLevel(4, 3);
    d->MaxColumns = 6;
    Gate g = MakeGate(GameObject::Create("Group"), true);
    // The notice comes first because it rolls an amount of its own and shows the label. An amount
    // set before it would be overwritten.
    g.gate->gameObject()->SendMessage("OnSnakeIsClose");
    g.gate->amount = 5;
    // The amount was changed by hand, so the label has to be refreshed before its text is read.
    g.gate->UpdateLayout();
    EXPECT_EQ(g.label->text, "+6") << "two columns of 3 fit, not five";
    // The gate still holds 5, and the limit is applied when it acts: 4 columns become 6 and not 9.
    g.gate->OnSnakeReached();
    test_.Step();
    EXPECT_EQ(d->ColumnCount(), 6);
    EXPECT_EQ(d->GetBallsCount(), 18);
    // WidthChangeFor returns the part of a change that fits. With 6 of 6 columns nothing more can
    // be added, while a loss of 2 passes unchanged.
    EXPECT_EQ(d->WidthChangeFor(3), 0) << "full";
    EXPECT_EQ(d->WidthChangeFor(-2), -2) << "shrinking is never held back";
}

TEST_F(GateTest, DifficultyScalesTheCruisingSpeedOfEachNewDrapa) {
    struct Case {
        bool use;
        float winRate, speed;
    };
    // Speed 5 with the default multiplier 1.5 and target win rate 0.8.
    for (Case c : {Case{true, 1.0f, 7.5f}, Case{true, 0.9f, 6.25f}, Case{true, 0.5f, 5.0f}, Case{false, 1.0f, 5.0f}}) {
        // At or below the target win rate of 0.8 the speed stays at 5, and at 1.0 it has the full
        // factor 1.5. A rate of 0.9 lies halfway, so the factor is 1.25 and the speed 6.25.
        PreLoader::DifficultyConfig.UseDifficulty = c.use;
        DifficultyConfig::WinRateSource = [w = c.winRate] { return w; };
        GameObject* controller = GameObject::Create("LevelController");
        controller->AddComponent<LevelController>();
        // The scaled speed is read right after the drapa is made, so the settings and the
        // LevelController have to be in place before this call.
        DrapaBehaviour* d = MakeDrapa(2, 2);
        EXPECT_FLOAT_EQ(d->GetComponent<DrapaController>()->Speed, c.speed) << c.winRate << " " << c.use;
        engine::Destroy(d->gameObject());
        engine::Destroy(controller);
        test_.Step();
    }
}

TEST_F(GateTest, NoticeShowsTheLabelAndTheLivePreviewFollowsTheDrapa) {
    DrapaBehaviour* d = MakeLevel(2, 4);
    Gate g = MakeGate(GameObject::Create("Group"), false);
    GameObject* positive = GameObject::Create("Plus");
    g.gate->PositiveObject = positive;
    // The indicator setting is switched on before the notice, which is when the objects for gain
    // or loss are shown.
    PreLoader::AbTestConfig.ShowIndicator = true;
    EXPECT_FALSE(g.label->gameObject()->activeSelf()) << "hidden until the notice";
    g.gate->gameObject()->SendMessage("OnSnakeIsClose");
    EXPECT_TRUE(g.label->gameObject()->activeSelf());
    const int amount = g.gate->amount;
    ASSERT_GT(amount, 0);
    EXPECT_TRUE(positive->activeSelf()) << "indicators on: a gain shows the positive object";
    // A length gate adds its amount to each column, so two columns double it. After AddColumns(1)
    // the same amount counts three times.
    EXPECT_EQ(g.label->text, "+" + std::to_string(amount * 2));
    d->AddColumns(1);
    test_.Step();
    // The amount is rolled once, at the notice. Rolling again when the drapa changes would alter
    // the gate while the player is heading for it.
    EXPECT_EQ(g.gate->amount, amount) << "the roll stays";
    EXPECT_EQ(g.label->text, "+" + std::to_string(amount * 3)) << "the preview follows the width";
}

TEST_F(GateTest, NonSingularPairIsSpentByOneTouch) {
    DrapaBehaviour* d = MakeLevel(2, 3);
    GameObject* group = GameObject::Create("Pair");
    Gate a = MakeGate(group, true);
    Gate b = MakeGate(group, false);
    // The amounts are set by hand and no notice is sent, so nothing is rolled and the result can
    // be counted.
    a.gate->amount = 2;
    b.gate->amount = 5;
    a.gate->OnTriggerEnter(Center());
    EXPECT_EQ(d->ColumnCount(), 4);
    EXPECT_TRUE(a.gate->isUsed);
    EXPECT_TRUE(b.gate->isUsed) << "choosing one gate spends the other";
    EXPECT_FALSE(a.frame->activeSelf()) << "its frame is hidden";
    EXPECT_TRUE(b.frame->activeSelf());
    // The second gate is tried both ways, by contact and by the reached notice, because each of
    // them could set it off. Had it acted, the columns would be 8 long and not 3.
    b.gate->OnTriggerEnter(Center());
    b.gate->OnSnakeReached();
    test_.Step();
    EXPECT_EQ(d->ColumnCount(), 4);
    EXPECT_EQ(Lengths(d), (std::vector<int>{3, 3, 3, 3})) << "the other gate does nothing";
}

// A wide drapa's centre can touch both gates of a pair in one physics step, and the order of the
// contacts is the physics engine's; the gate the centre is over must act either way.
struct PairContact {
    float centreX;
    bool leftContactFirst;
    int columns;  // the width gate on the left gives +2 columns, the length gate on the right +5
    int length;
};

class GatePairContactTest : public GateTest, public testing::WithParamInterface<PairContact> {};

TEST_P(GatePairContactTest, CentreTouchingBothGatesTakesTheOneItIsOver) {
    const PairContact c = GetParam();
    DrapaBehaviour* d = MakeLevel(2, 3);
    GameObject* group = GameObject::Create("Pair");
    Gate left = MakeGate(group, true);
    Gate right = MakeGate(group, false);
    left.frame->transform()->SetPosition({-3, 0, 20});
    right.frame->transform()->SetPosition({3, 0, 20});
    left.gate->amount = 2;
    right.gate->amount = 5;
    Center()->transform()->SetPosition({c.centreX, 0, 20});
    MultiplierBehaviour* first = c.leftContactFirst ? left.gate : right.gate;
    MultiplierBehaviour* second = c.leftContactFirst ? right.gate : left.gate;
    first->OnTriggerEnter(Center());
    second->OnTriggerEnter(Center());
    test_.Step();
    EXPECT_EQ(d->ColumnCount(), c.columns);
    EXPECT_EQ(d->GetLength(), c.length);
    EXPECT_TRUE(left.gate->isUsed && right.gate->isUsed) << "one touch spends the pair";
}

INSTANTIATE_TEST_SUITE_P(EitherContactOrder, GatePairContactTest,
                         testing::Values(PairContact{-0.3f, true, 4, 3}, PairContact{-0.3f, false, 4, 3},
                                         PairContact{0.4f, true, 2, 8}, PairContact{0.4f, false, 2, 8}));

TEST_F(GateTest, SingularGateSpendsOnlyItself) {
    DrapaBehaviour* d = MakeLevel(1, 3);
    GameObject* group = GameObject::Create("Pair");
    Gate a = MakeGate(group, true, true);
    Gate b = MakeGate(group, true, true);
    // Both gates are singular, so each adds its one column: 1 + 1 + 1 = 3. A pair that shared its
    // use would stop at 2.
    a.gate->amount = b.gate->amount = 1;
    a.gate->OnTriggerEnter(Center());
    b.gate->OnTriggerEnter(Center());
    EXPECT_EQ(d->ColumnCount(), 3);
}

TEST_F(GateTest, NoticeAndContactInOneFrameActOnce) {
    DrapaBehaviour* d = MakeLevel(1, 3);
    GameObject* group = GameObject::Create("Pair");
    Gate a = MakeGate(group, true);
    a.gate->amount = 2;
    auto* reach = GameObject::Create("Reach")->AddComponent<DisableObjectWhenSnakeReaches>();
    // The notice is addressed to the group and not to the gate, so it has to find its way to the
    // gates below it.
    reach->ObjectToDisable = group;
    reach->OnTriggerEnter(Center());
    // No frame is run between the notice and this contact, so the gate must mark itself as used at
    // once. Acting twice would give 1 + 2 + 2 = 5 columns.
    a.gate->OnTriggerEnter(Center());
    // A collider that is not the drapa's centre must not send a further notice.
    reach->OnTriggerEnter(GameObject::Create("NotTheCentre"));
    test_.Step();
    EXPECT_EQ(d->ColumnCount(), 3);
}

TEST_F(GateTest, GateWithoutANoticeActsWithOne) {
    DrapaBehaviour* d = MakeLevel(2, 3);
    Gate g = MakeGate(GameObject::Create("Group"), false);
    // No notice of approach was sent, so no amount was rolled. The gate falls back to 1 and each
    // column grows from 3 to 4.
    g.gate->OnSnakeReached();
    test_.Step();
    EXPECT_EQ(Lengths(d), (std::vector<int>{4, 4}));
}

// Counts the notices it receives; a sibling object without the handler proves they are skipped.
struct NoticeCounter : engine::Component {
    int count = 0;
    void OnSnakeIsClose() { ++count; }
    static void Reflect(engine::TypeBuilder<NoticeCounter>& b) {
        // SendMessage finds handlers by their registered name, so without this entry the counter
        // would receive nothing.
        b.Message("OnSnakeIsClose", &NoticeCounter::OnSnakeIsClose);
    }
};

TEST_F(GateTest, SensorNotifiesOnceWhenTheDrapaPassesItsZ) {
    DrapaBehaviour* d = MakeLevel(1, 3);
    // Movement is paused because the test compares exact z values, and a drapa that ran on by
    // itself would pass the sensor too early.
    d->PauseMovement();  // placed by hand
    GameObject* listener = GameObject::Create("Listener");
    auto* counter = listener->AddComponent<NoticeCounter>();
    GameObject* plain = GameObject::Create("Plain");
    GameObject* sensorGo = GameObject::Create("Sensor");
    sensorGo->transform()->SetPosition({0, 0, 5});
    auto* sensor = sensorGo->AddComponent<SnakeIsCloseBehaviour>();
    // The list holds a listener, an object without a handler and a null entry. The last two must
    // be passed over without an error and without keeping the first from its notice.
    sensor->ObjectsToNotify = {listener, plain, nullptr};
    // The sensor takes its own z during the first frame, so it must be placed before this step.
    test_.Step();
    EXPECT_TRUE(sensor->isInitialized);
    EXPECT_DOUBLE_EQ(sensor->thisPercentage, 5.0);
    d->transform()->SetPosition({0, 0, 5});
    test_.Step();
    EXPECT_EQ(counter->count, 0) << "level with the sensor is not past it";
    d->transform()->SetPosition({0, 0, 5.5f});
    // The drapa stays past the sensor for three frames, yet the count must be 1: the sensor
    // remembers that it has sent its notice.
    test_.Step(3);
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(sensor->hasNotified);
    EXPECT_FALSE(test_.log.Contains("OnSnakeIsClose")) << "the object without a handler is skipped quietly";
}

TEST_F(GateTest, SensorWaitsWithoutALevel) {
    GameObject* listener = GameObject::Create("Listener");
    auto* counter = listener->AddComponent<NoticeCounter>();
    auto* sensor = GameObject::Create("Sensor")->AddComponent<SnakeIsCloseBehaviour>();
    // The sensor is far behind the origin, so a missing drapa taken to be at z = 0 would already
    // have passed it.
    sensor->transform()->SetPosition({0, 0, -100});
    sensor->ObjectsToNotify = {listener};
    test_.Step(3);
    EXPECT_EQ(counter->count, 0);
    EXPECT_FALSE(sensor->hasNotified);
}

TEST_F(GateTest, SwitcherSwapsSidesOnlyWhenTheSwitchIsOn) {
    for (bool on : {false, true}) {
        PreLoader::AbTestConfig.SwitchPositions = on;
        int swapped = 0;
        // The swap is random, so it is counted over 60 new pairs. The bounds of 10 and 50 are wide
        // enough for chance, and still fail if the sides swap nearly every time or hardly at all.
        for (int k = 0; k < 60; ++k) {
            GameObject* pair = GameObject::Create("Pair");
            GameObject* l = GameObject::Create("L", pair->transform());
            GameObject* r = GameObject::Create("R", pair->transform());
            l->transform()->SetLocalPosition({-3, 0, 0});
            r->transform()->SetLocalPosition({3, 0, 0});
            auto* s = pair->AddComponent<MultiplierPositionSwitcher>();
            s->LeftSide = l;
            s->RightSide = r;
            // Both sides are assigned before this frame, because the switcher makes its choice
            // while it runs.
            test_.Step();
            if (l->transform()->localPosition().x > 0) {
                ++swapped;
                // When the left side has moved to the right, the other one must have taken its
                // place, or both would stand on the same side.
                EXPECT_FLOAT_EQ(r->transform()->localPosition().x, -3.0f);
            }
            engine::Destroy(pair);
        }
        if (on) {
            EXPECT_GT(swapped, 10);
            EXPECT_LT(swapped, 50);
        } else {
            EXPECT_EQ(swapped, 0);
        }
    }
}

}  // namespace
}  // namespace drapa
