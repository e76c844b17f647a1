// Pay-out targets with their worked examples: multiplier holes pay a flying diamond worth the
// multiplier and coins at once, once per ball, for balls in columns and loose ones; hole numbering
// picks its colour and labels; wheel segments pay the total at once and count a ball once; a
// target swallows exactly its count and bounces the rest; a chest pours its coins a second after
// it was touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/track/ChestBehaviour.h"
#include "game/track/FinishMultiplierBehaviour.h"
#include "game/track/FinishMultiplierInWheelBehaviour.h"
#include "game/track/FinishTargetAmountBehaviour.h"
#include "game/track/HoleNumberAndMaterialSetter.h"
#include "game/track/TrackContext.h"
#include "tests/game/track/PayoutFixture.h"

namespace drapa {
namespace {

using engine::GameObject;
using PayoutTest = PayoutFixture;

// Takes the column's current front, so repeated calls walk through successive balls once Pay or
// Capture has removed the last one. The column must still hold a ball, since front() on an empty
// list is undefined.
BallBehaviour* FrontBall(DrapaBehaviour* d, int column = 0) {
    return d->Columns[size_t(column)]->Balls.front().Get();
}

TEST_F(PayoutTest, AMultiplierHolePaysAFlyingDiamondAndCoinsOncePerBall) {
    // In these cases the coins are the multiplier less one, while the diamond is worth the full
    // multiplier: x3 gives 3 diamonds and 2 coins, and x1 gives no coins.
    struct Case {
        int multiplier, diamonds, coins;
    };
    for (const Case c : {Case{3, 3, 2}, Case{1, 1, 0}, Case{5, 5, 4}}) {
        SCOPED_TRACE("x" + std::to_string(c.multiplier));
        // The checks below expect absolute totals of 2, 0 and 4 coins rather than gains, so
        // nothing earned in the previous case may carry over.
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        SingletonRegistry::ResetAll();
        DrapaBehaviour* d = MakeLevel(2, 3);
        auto* hole = GameObject::Create("Hole")->AddComponent<FinishMultiplierBehaviour>();
        hole->multiplierCount = c.multiplier;
        BallBehaviour* ball = FrontBall(d);
        const int before = d->GetBallsCount();
        ASSERT_TRUE(hole->Pay(ball->gameObject()));
        EXPECT_FALSE(ball->gameObject()->activeSelf()) << "back in the pool";
        EXPECT_EQ(d->GetBallsCount(), before - 1) << "and out of its column";
        EXPECT_FALSE(hole->Pay(ball->gameObject())) << "a ball pays once";
        EXPECT_EQ(wallet->Coins(), c.coins) << "coins at once";
        EXPECT_EQ(wallet->curLvDiamonds(), 0) << "the diamond is still flying";
        EXPECT_EQ(panel->IconsInFlight(), 1);
        // The diamonds are credited when the icon lands, so the checks for 0 diamonds and one icon
        // in flight have to come before this wait.
        Seconds(1.1f);
        EXPECT_EQ(wallet->curLvDiamonds(), c.diamonds);
        EXPECT_EQ(sounds.back(), "DestroyBall");
    }
}

TEST_F(PayoutTest, AMultiplierHoleTakesLooseBallsAndIgnoresOtherLayers) {
    MakeLevel(1, 2);
    auto* hole = GameObject::Create("Hole")->AddComponent<FinishMultiplierBehaviour>();
    hole->multiplierCount = 2;
    // The stone stays on the layer it was created with, which the hole refuses. The loose ball
    // below has never been in a column, so it is accepted by its layer alone, and x2 pays 1 coin.
    GameObject* stone = GameObject::Create("Stone");
    EXPECT_FALSE(hole->Pay(stone));
    GameObject* loose = engine::Instantiate(ball_);
    loose->SetActive(true);
    loose->SetLayer(PlayerLayers::Layer("Physical Balls"));
    EXPECT_TRUE(hole->Pay(loose));
    EXPECT_EQ(wallet->Coins(), 1);
}

TEST_F(PayoutTest, HoleNumbersPickTheirMaterialAndLabels) {
    // The expected indexes fit (number - 2) wrapped into the material count. With three materials,
    // 6 gives 4, which wraps to 1, and 1 gives -1, which wraps to the last index, 2.
    struct Case {
        int number, materials, expected;
    };
    MakeLevel(1, 1);
    for (const Case c : {Case{2, 3, 0}, Case{6, 3, 1}, Case{3, 3, 1}, Case{1, 3, 2}}) {
        SCOPED_TRACE(c.number);
        for (int i = 0; i < c.materials; ++i) {
            auto m = std::make_shared<engine::Material>();
            // Each material gets its own red value, 0.1 times its index plus one, so the painted
            // label's colour shows which material was picked: index 1 reads as 0.2.
            m->SetColor("_BaseColor", glm::vec4(0.1f * float(i + 1), 0.0f, 0.0f, 1.0f));
            lc_->MultiplierMaterials.push_back(m);
        }
        GameObject* holeObj = GameObject::Create("Hole");
        // The hole stays inactive until its number, mesh, target and labels are wired, so that
        // activation meets a complete hole.
        holeObj->SetActive(false);
        auto* mesh = holeObj->AddComponent<engine::MeshRenderer>();
        auto* target = holeObj->AddComponent<FinishMultiplierBehaviour>();
        auto* own = GameObject::Create("Own", holeObj->transform())->AddComponent<engine::TextLabel>();
        target->textRepresenter = own;
        GameObject* sign = GameObject::Create("Sign");  // the hole's painted number, outside the target
        sign->transform()->SetParent(holeObj->transform());
        auto* painted = GameObject::Create("Painted", sign->transform())->AddComponent<engine::TextLabel>();
        auto* setter = holeObj->AddComponent<HoleNumberAndMaterialSetter>();
        setter->Number = c.number;
        setter->HoleMesh = mesh;
        setter->FinishMultiplierBehaviour = target;
        holeObj->SetActive(true);
        test_.Step();
        EXPECT_EQ(target->multiplierCount, c.number);
        EXPECT_EQ(mesh->sharedMaterial(), lc_->MultiplierMaterials[size_t(c.expected)]);
        EXPECT_EQ(painted->text, "X" + std::to_string(c.number));
        EXPECT_FLOAT_EQ(painted->color.r, 0.1f * float(c.expected + 1));
        EXPECT_EQ(own->text, "x" + std::to_string(c.number)) << "the target's own label";
        // All cases share one level and push onto the same list. Without this the second case
        // would choose among six materials and its expected index would no longer hold.
        lc_->MultiplierMaterials.clear();
    }
}

TEST_F(PayoutTest, AWheelSegmentPaysTheTotalAtOnceAndCountsABallOnce) {
    MakeLevel(1, 2);
    // The mask names just the loose-ball layer. That is why the ball still in its column is turned
    // away at the end, although a multiplier hole takes such balls.
    auto makeSegment = [](int m) {
        auto* s = GameObject::Create("Segment")->AddComponent<FinishMultiplierInWheelBehaviour>();
        s->multiplierCount = m;
        s->ballsLayerMask = engine::LayerMask::GetMask({"Physical Balls"});
        return s;
    };
    FinishMultiplierInWheelBehaviour* x4 = makeSegment(4);
    FinishMultiplierInWheelBehaviour* x2 = makeSegment(2);
    GameObject* ball = engine::Instantiate(ball_);
    ball->SetActive(true);
    ball->SetLayer(PlayerLayers::Layer("Physical Balls"));
    EXPECT_TRUE(x4->Pay(ball));
    EXPECT_FALSE(x2->Pay(ball)) << "counted by the first segment only";
    // The total rises with no frame stepped in between, and the level's own diamond count stays at
    // 0, unlike a hole's pay, which reaches that count after a flight.
    EXPECT_EQ(wallet->Diamonds(), 4);
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
    EXPECT_EQ(texts, std::vector<std::string>{"+4"}) << "the pay shows where the ball landed";
    GameObject* inColumn = FrontBall(TrackContext::CurrentDrapa())->gameObject();
    EXPECT_FALSE(x2->Pay(inColumn)) << "not in the segment's mask";
}

TEST_F(PayoutTest, ATargetSwallowsExactlyItsCountThenBouncesTheRest) {
    engine::PhysicsSystem physics;
    test_.loop().AddSystem(&physics);
    // The physics system is a local of this test and the fixture's TearDown does not know it. The
    // guard is declared after it, so it is destroyed first and unhooks the system while that still
    // exists, however the test ends.
    struct Unhook {
        testkit::TestWorld& t;
        engine::PhysicsSystem& p;
        ~Unhook() { t.loop().RemoveSystem(&p); }
    } unhook{test_, physics};
    DrapaBehaviour* d = MakeLevel(3, 5);
    GameObject* go = GameObject::Create("Target");
    auto* target = go->AddComponent<FinishTargetAmountBehaviour>();
    target->targetBallsCount = 10;
    target->DiamondsReward = 25;
    target->amountTMPRO = GameObject::Create("Amount", go->transform())->AddComponent<engine::TextLabel>();
    GameObject* fx = GameObject::Create("FX", go->transform());
    fx->SetActive(false);
    target->collectFX = fx;
    test_.Step();
    EXPECT_EQ(target->amountTMPRO->text, "10");
    int captured = 0;
    // Going round the three columns takes three balls from each and leaves two in each. The tenth
    // ball then comes from column 0, so 1 + 2 + 2 = 5 of the 15 remain.
    for (int i = 0; i < 9; ++i)
        captured += target->Capture(FrontBall(d, i % 3)->gameObject()) == FinishTargetAmountBehaviour::Outcome::Captured;
    EXPECT_EQ(captured, 9);
    EXPECT_EQ(target->amountTMPRO->text, "1");
    EXPECT_EQ(panel->IconsInFlight(), 0);
    target->Capture(FrontBall(d, 0)->gameObject());
    EXPECT_TRUE(target->IsFull());
    EXPECT_FALSE(target->amountTMPRO->gameObject()->activeSelf());
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(panel->IconsInFlight(), 1) << "one icon carries the reward";
    EXPECT_EQ(d->GetBallsCount(), 5);

    BallBehaviour* extra = FrontBall(d, 1);
    // The body gives the bounce a velocity that can be read after one physics step. The refused
    // ball also stays listed in its column, so the count remains 5.
    auto* body = extra->gameObject()->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(target->Capture(extra->gameObject()), FinishTargetAmountBehaviour::Outcome::Bounced);
    EXPECT_TRUE(extra->gameObject()->activeSelf()) << "not consumed";
    test_.Step();
    EXPECT_GT(body->velocity().y, 15.0f);
    EXPECT_EQ(d->GetBallsCount(), 5);
    Seconds(1.1f);
    EXPECT_EQ(wallet->curLvDiamonds(), 25);
}

TEST_F(PayoutTest, AChestPoursItsCoinsOverASecondStartingASecondAfterItOpens) {
    MakeLevel(1, 1);
    GameObject* go = GameObject::Create("Chest");
    auto* chest = go->AddComponent<ChestBehaviour>();
    chest->CoinsToAdd = 20;
    chest->DiamondsToAdd = 2;
    chest->OpenAnimation = GameObject::Create("Lid", go->transform())->transform();
    chest->Open();
    chest->Open();
    // The waits add up to 0.95, 1.15, 2.15 and 4.15 s after opening: just before the pour, just
    // into it, after the 20 coins, and after everything has landed.
    Seconds(0.95f);
    EXPECT_EQ(chest->IconsLaunched(), 0);
    Seconds(0.2f);
    EXPECT_GT(chest->IconsLaunched(), 0);
    Seconds(1.0f);
    EXPECT_GE(chest->IconsLaunched(), 20);
    Seconds(2.0f);
    // 20 coins and 2 diamonds make 22 icons. Had the second Open call counted, there would be 44.
    EXPECT_EQ(chest->IconsLaunched(), 22) << "opened once";
    EXPECT_EQ(wallet->Coins(), 20);
    EXPECT_EQ(wallet->curLvDiamonds(), 2);
    EXPECT_NE(glm::eulerAngles(chest->OpenAnimation->localRotation()).x, 0.0f) << "the lid is open";
}

}  // namespace
}  // namespace drapa
