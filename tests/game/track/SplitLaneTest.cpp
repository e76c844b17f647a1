// Split lanes: CalculateSplit with the centred example, pay-outs per column with the remainder
// unpaid, penalties from the ball count, sides without columns, the set-up's rolls and the tutorial
// flag "Split_Tutorial".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/player/DrapaCameraController.h"
#include "game/track/SplitMultiplierBehaviour.h"
#include "game/track/SplitObstacleBehaviour.h"
#include "game/track/SplitObstacleEndBehaviour.h"
#include "game/track/SplitObstacleStartBehaviour.h"
#include "tests/game/track/TrackFixture.h"

namespace drapa {
namespace {

using engine::GameObject;

// Drives the split-lane behaviours by direct calls, with no physics contact involved: the index
// calculation is a plain static function, and every fixture test first builds a playing level with
// MakeLevel and then calls Prepare, PayOut or OnTriggerEnter by hand. The start obstacle writes
// the split to the drapa's SplitPosition, and the sides read it from there to find their columns,
// so most pay-out tests set that field themselves. Results are read back as ball counts per
// column, side fields or object visibility. The fixture seeds the random generator, so the rolled
// tests repeat exactly.
TEST(SplitIndex, CentredAndOffCentre) {
    // x = -1.5, -0.5, 0.5, 1.5 for the centred drapa: two columns at or left of 0.
    EXPECT_EQ(SplitObstacleStartBehaviour::SplitIndex(0.0f, 0.5f, 4, 10.0f), 2);
    // Five columns stand at -2, -1, 0, 1 and 2; a column exactly on 0 counts as left, which makes
    // 3.
    EXPECT_EQ(SplitObstacleStartBehaviour::SplitIndex(0.0f, 0.5f, 5, 10.0f), 3) << "the middle one goes left";
    // The result is the number of columns that go left, so it runs from 0 to the column count: a
    // row wholly right of the centre gives 0, one wholly left gives 4, and an empty row gives 0.
    EXPECT_EQ(SplitObstacleStartBehaviour::SplitIndex(0.5f, 0.5f, 4, 10.0f), 0) << "far right: all right";
    EXPECT_EQ(SplitObstacleStartBehaviour::SplitIndex(-0.5f, 0.5f, 4, 10.0f), 4) << "far left: all left";
    EXPECT_EQ(SplitObstacleStartBehaviour::SplitIndex(0.0f, 0.5f, 0, 10.0f), 0);
}

class SplitTest : public TrackFixture {
protected:
    // The side is already active when Isleft is set, and TotalReward stays as it is until a test
    // assigns it or calls Prepare.
    SplitMultiplierBehaviour* MakeSide(bool left) {
        auto* side = GameObject::Create(left ? "Left" : "Right")->AddComponent<SplitMultiplierBehaviour>();
        side->Isleft = left;
        return side;
    }
};

TEST_F(SplitTest, PayOutsPerColumnLeaveTheRemainderUnpaid) {
    // The total goes straight into TotalReward, bypassing the roll, and lengths lists the expected
    // balls per column from left to right. Integer division truncates towards zero, so -10 over 3
    // columns takes 3 from each; rounding down would take 4 and leave 2 balls instead of 3.
    struct Case {
        bool left;
        int total;
        std::vector<int> lengths;
    };
    // Five columns of 6, split after the third: the left part has 3 columns, the right 2.
    const Case cases[] = {
        {true, 10, {9, 9, 9, 6, 6}},   // 10 / 3 = 3 each, 1 unpaid
        {true, -10, {3, 3, 3, 6, 6}},  // -10 / 3 = -3 each
        {false, 7, {6, 6, 6, 9, 9}},   // 7 / 2 = 3 each, 1 unpaid
        {false, 1, {6, 6, 6, 6, 6}},   // 1 / 2 = 0: nothing
    };
    for (const Case& c : cases) {
        // Each case builds its own managers, so the singletons registered by the previous case
        // have to be forgotten before MakeLevel runs again.
        SingletonRegistry::ResetAll();
        DrapaBehaviour* d = MakeLevel(5, 6);
        d->SplitPosition = 3;
        SplitMultiplierBehaviour* side = MakeSide(c.left);
        side->TotalReward = c.total;
        GameObject* head = GameObject::Create("Head");
        // The contact is recognised by layer, so a bare object on the head's layer is enough to
        // trigger the pay-out.
        head->SetLayer(PlayerLayers::PlayerHead());
        side->OnTriggerEnter(head);
        // A second pay-out would show in the lengths: the first case would end at 12 balls in the
        // left columns instead of 9.
        side->OnTriggerEnter(head);  // pays once
        test_.Step();
        EXPECT_EQ(Lengths(d), c.lengths) << c.total;
        // The old level and both managers go before the next case, and the step gives the loop a
        // frame to finish with them.
        engine::Destroy(level_);
        engine::Destroy(lm_->gameObject());
        engine::Destroy(lc_->gameObject());
        test_.Step();
    }
}

TEST_F(SplitTest, SideWithoutColumnsPaysNothingAndSplitPastTheEndIsSafe) {
    DrapaBehaviour* d = MakeLevel(2, 4);
    // With the split at 0 the left side owns no columns, so there is nothing to divide 12 by and
    // the drapa must stay at 4 and 4.
    d->SplitPosition = 0;
    SplitMultiplierBehaviour* left = MakeSide(true);
    left->TotalReward = 12;
    left->PayOut();
    d->SplitPosition = 7;  // columns were lost after the split was set
    SplitMultiplierBehaviour* right = MakeSide(false);
    right->TotalReward = 12;
    right->PayOut();
    // The split of 7 is limited to the 2 columns that exist, so each gets 4 / 2 = 2 and grows from
    // 4 to 6. Dividing by 7 instead would give 0 and leave the lengths unchanged.
    SplitMultiplierBehaviour* left2 = MakeSide(true);
    left2->TotalReward = 4;
    left2->PayOut();
    EXPECT_EQ(Lengths(d), (std::vector<int>{6, 6})) << "only the last side had columns: 4 / 2";
}

TEST_F(SplitTest, PrepareRollsRewardsAndPenaltiesAgainstTheDrapa) {
    DrapaBehaviour* d = MakeLevel(4, 5);  // 20 balls
    d->MaxLength = 40;
    SplitMultiplierBehaviour* side = MakeSide(true);
    auto* label = GameObject::Create("Label")->AddComponent<engine::TextLabel>();
    side->_rewardText = label;
    // The sign of Reward picks the branch: a positive value rolls a length from lengthRange, whose
    // Max is taken from the drapa's MaxLength on each Prepare, while a negative one takes a share
    // of the current balls.
    side->Reward = 0.4f;
    for (int k = 0; k < 50; ++k) {
        side->Prepare();
        EXPECT_EQ(side->lengthRange.Max, 40);
        // The default Min of 100 is above the drapa's maximum: a reversed range draws in (40, 100].
        EXPECT_GT(side->TotalReward, 40);
        EXPECT_LE(side->TotalReward, 100);
    }
    EXPECT_EQ(label->text, "+" + std::to_string(side->TotalReward));
    side->Reward = -0.3f;
    side->Prepare();
    EXPECT_EQ(side->TotalReward, -3) << "-0.3 x 0.5 x 20";
    EXPECT_EQ(label->text, "-3");
    // Zero is neither rolled nor a penalty; the label still gets the plus sign, which only
    // negative totals go without.
    side->Reward = 0.0f;
    side->Prepare();
    EXPECT_EQ(side->TotalReward, 0);
    EXPECT_EQ(label->text, "+0");
    side->Reward = 0.5f;
    // With Min 5 the roll covers 5 to 39, as the upper bound is exclusive. With Min -30 a draw
    // such as -12 is replaced by a value from 15 to 19, while a draw such as 3 is kept, hence the
    // wider bound of 1 to 39.
    for (int min : {5, -30}) {
        side->lengthRange.Min = min;
        for (int k = 0; k < 50; ++k) {
            side->Prepare();
            if (min > 0) {
                EXPECT_GE(side->TotalReward, 5);
                EXPECT_LT(side->TotalReward, 40);
            } else {
                EXPECT_GE(side->TotalReward, 1) << "below 1 falls back to 15..19";
                EXPECT_LT(side->TotalReward, 40);
            }
        }
    }
}

TEST_F(SplitTest, SetUpRollsAtMostOneMysteryAndRewardsInRange) {
    MakeLevel(2, 4);
    int leftMystery = 0, rightMystery = 0, penalties = 0;
    const int runs = 400;
    for (int k = 0; k < runs; ++k) {
        GameObject* lane = GameObject::Create("Lane");
        // The lane stays inactive until both sides are wired, because its set-up runs on waking
        // and needs them in place.
        lane->SetActive(false);
        auto* split = lane->AddComponent<SplitObstacleBehaviour>();
        SplitMultiplierBehaviour* l = MakeSide(true);
        SplitMultiplierBehaviour* r = MakeSide(false);
        GameObject* hidden = GameObject::Create("Mystery");
        GameObject* shown = GameObject::Create("Revealed");
        l->_mysteryObjects = {hidden};
        l->_revealedObjects = {shown};
        split->_LeftMultilpier = l;
        split->_RightMultilpier = r;
        lane->SetActive(true);
        EXPECT_FALSE(l->IsMystery && r->IsMystery);
        // The flags add as 0 or 1, so the sums count lanes; penalties are counted over both sides,
        // hence the division by 2 * runs below.
        leftMystery += l->IsMystery;
        rightMystery += r->IsMystery;
        EXPECT_EQ(hidden->activeSelf(), l->IsMystery);
        EXPECT_EQ(shown->activeSelf(), !l->IsMystery);
        for (SplitMultiplierBehaviour* s : {l, r}) {
            if (s->Reward < 0) {
                ++penalties;
                EXPECT_GE(s->Reward, -0.5f);
                EXPECT_LE(s->Reward, -0.25f);
            } else {
                EXPECT_GE(s->Reward, 0.25f);
                EXPECT_LE(s->Reward, 0.75f);
            }
        }
        engine::Destroy(lane);
    }
    // The tolerances are a little over three standard deviations. For the left side that is
    // sqrt(0.25 / 400) = 0.025, so 0.08 accepts 168 to 232 mysteries in 400 lanes.
    EXPECT_NEAR(leftMystery / double(runs), 0.5, 0.08);
    EXPECT_NEAR(rightMystery / double(runs), 0.25, 0.07);
    EXPECT_NEAR(penalties / double(2 * runs), 0.1, 0.04);
}

TEST_F(SplitTest, MysterySideIsRevealedWhenItPays) {
    MakeLevel(2, 4);
    SplitMultiplierBehaviour* side = MakeSide(true);
    GameObject* fx = GameObject::Create("Reveal");
    // The effect starts hidden so that finding it active later proves the pay-out switched it on.
    fx->SetActive(false);
    GameObject* shown = GameObject::Create("Revealed");
    side->_revealEffect = fx;
    side->_revealedObjects = {shown};
    // The flag is set by hand, so UpdateVisuals is needed to hide the revealed object before the
    // pay-out shows it again.
    side->IsMystery = true;
    side->UpdateVisuals();
    EXPECT_FALSE(shown->activeSelf());
    side->PayOut();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(side->IsMystery);
}

TEST_F(SplitTest, TutorialShowsInTheFirstSplitLaneOnly) {
    MakeLevel(2, 4);
    // The hint is created active, so a false result means the lane's set-up hid it. The lane wakes
    // only after the hint is assigned, since the choice is made at that moment.
    auto build = [] {
        GameObject* lane = GameObject::Create("Lane");
        lane->SetActive(false);
        GameObject* hint = GameObject::Create("Hint", lane->transform());
        lane->AddComponent<SplitObstacleBehaviour>()->_TutorialObject = hint;
        lane->SetActive(true);
        return hint->activeSelf();
    };
    EXPECT_EQ(engine::PreferenceStore::Global().GetInt("Split_Tutorial", 0), 0);
    EXPECT_TRUE(build()) << "the first split lane ever built";
    // The first lane stores 1 as it shows the hint, and later lanes read that value; the fixture's
    // fresh preference store is what makes the count start at 0.
    EXPECT_EQ(engine::PreferenceStore::Global().GetInt("Split_Tutorial", 0), 1);
    EXPECT_FALSE(build());
    EXPECT_FALSE(build());
}

TEST_F(SplitTest, StartSplitsTheDrapaAndWidensTheCameraEndRejoins) {
    DrapaBehaviour* d = MakeLevel(4, 3);
    d->SnakeRadius = 0.5f;
    d->SetRoadWidth(10.0f);
    auto* camera = GameObject::Create("Camera")->AddComponent<DrapaCameraController>();
    d->drapaCamera = camera;
    GameObject* effect = GameObject::Create("Effect");
    auto* start = GameObject::Create("Start")->AddComponent<SplitObstacleStartBehaviour>();
    start->PostProcessEffect = effect;
    // The effect is active when assigned and the start obstacle hides it by itself, so frames must
    // pass before the contact can be seen to show it.
    test_.Step(2);
    EXPECT_FALSE(effect->activeSelf()) << "hidden a frame after creation";
    start->OnTriggerEnter(Center());
    EXPECT_TRUE(start->isUsed);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(camera->ForceCameraFOV);
    EXPECT_FLOAT_EQ(camera->TargetFOV, 120.0f);
    EXPECT_TRUE(camera->_SlowDownFollow);
    EXPECT_TRUE(d->SplitColums);
    EXPECT_EQ(d->SplitPosition,
              SplitObstacleStartBehaviour::SplitIndex(d->DrapaRoadPosition(), 0.5f, 4, 10.0f));
    // A split of 4 columns lies between 0 and 4, so 99 can only survive if the second contact
    // leaves the drapa alone.
    d->SplitPosition = 99;
    start->OnTriggerEnter(Center());
    EXPECT_EQ(d->SplitPosition, 99) << "once";

    auto* end = GameObject::Create("End")->AddComponent<SplitObstacleEndBehaviour>();
    end->PostProcessingEffect = effect;
    // Leaving swaps the two drapa flags, so the columns move back together rather than being held
    // apart, and the camera drops both overrides set at the start.
    end->OnTriggerEnter(Center());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(camera->ForceCameraFOV);
    EXPECT_FALSE(camera->_SlowDownFollow);
    EXPECT_TRUE(d->ReturnFromSplit);
    EXPECT_FALSE(d->SplitColums);
}

TEST_F(SplitTest, ColumnsSettleOnTheirSplitSlotsHoweverLongTheLane) {
    DrapaBehaviour* d = MakeLevel(4, 3);
    d->SnakeRadius = 1.0f;
    // Worked through for the outer left column: -1.5 - 20 + 1 = -20.5.
    d->SplitControl(2);
    // Base slots -1.5, -0.5, 0.5, 1.5; the left pair moves by -20 + 1, the right pair by +20 - 1.
    const float goals[] = {-20.5f, -19.5f, 19.5f, 20.5f};
    for (int second = 0; second < 6; ++second) {
        test_.Step(60);
        const auto& cols = d->LiveColumns();
        // The check has to stop the test, because the loop below indexes the four goals by column.
        ASSERT_EQ(cols.size(), 4u) << "no column lost after " << second + 1 << " s of lane";
        for (size_t i = 0; i < cols.size(); ++i) {
            const glm::vec3 slot = cols[i]->targetLocalPosition;
            ASSERT_TRUE(std::isfinite(slot.x)) << "column " << i << " after " << second + 1 << " s";
            // The bound holds from the first second on, so an overshoot fails even if the column
            // later returns; exact arrival is only required from the second pass.
            EXPECT_LE(std::abs(slot.x), std::abs(goals[i]) + 1e-3f) << "never past its goal";
            if (second >= 1) {
                EXPECT_NEAR(slot.x, goals[i], 1e-3f) << "settled after 2 s";
            }
        }
    }
    // ReturnFromSplit clears itself once the columns are back, and the slots must then be the base
    // ones, -1.5 + i.
    d->ReturnSplit();
    test_.Step(120);
    EXPECT_FALSE(d->ReturnFromSplit) << "rejoined";
    for (size_t i = 0; i < d->LiveColumns().size(); ++i)
        EXPECT_NEAR(d->LiveColumns()[i]->targetLocalPosition.x, -1.5f + float(i), 1e-4f);
}

TEST_F(SplitTest, CameraRigStartsBehindANewDrapaWhateverTheLastAttemptLeft) {
    DrapaBehaviour* d = MakeLevel(3, 3);
    GameObject* rig = GameObject::Create("Rig");
    GameObject* follow = GameObject::Create("Follow", rig->transform());
    auto* camera = rig->AddComponent<DrapaCameraController>();
    camera->CameraParent = follow->transform();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Easing from a NaN position would stay NaN for good, so a finite result shows that the rig is
    // placed outright for a new drapa and not moved on from where it was.
    follow->transform()->SetPosition({nan, 1e30f, nan});
    camera->_SlowDownFollow = true;
    test_.Step(2);
    const glm::vec3 p = follow->transform()->position();
    const glm::vec3 centre = *d->GetAvaragePosition();
    EXPECT_NEAR(p.x, centre.x, 0.5f);
    EXPECT_NEAR(p.z, centre.z + camera->ZOffset, 0.5f);
    EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_FALSE(camera->_SlowDownFollow) << "a new attempt follows normally";
}

}  // namespace
}  // namespace drapa
