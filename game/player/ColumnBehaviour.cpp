// ColumnBehaviour: trail sampling, ball placement, adding, removing, cutting and colouring.
#include "game/player/ColumnBehaviour.h"

#include <algorithm>
#include <cfloat>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/motion/TransformTweens.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/player/BallBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/HeadBehaviour.h"
#include "game/player/PhysicalBallBehaviour.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Registers the tuning values of a column; the balls, the trail and the local target are runtime
// state and stay out of the list.
void ColumnBehaviour::Reflect(engine::TypeBuilder<ColumnBehaviour>& b) {
    b.Field("Head", &ColumnBehaviour::Head)
        .Field("DieSpeed", &ColumnBehaviour::DieSpeed)
        .Field("GapLerp", &ColumnBehaviour::GapLerp)
        .Field("GapLerpDelay", &ColumnBehaviour::GapLerpDelay)
        .Field("StartLength", &ColumnBehaviour::StartLength)
        .Field("MaxLength", &ColumnBehaviour::MaxLength)
        .Field("GradientTag", &ColumnBehaviour::GradientTag)
        .Field("DefaultGradient", &ColumnBehaviour::DefaultGradient);
}

// The drapa is looked up once among the parents. The rest of the class copes with finding none:
// such a column counts as free to move, but AddBall has no template to spawn from.
void ColumnBehaviour::Awake() {
    Drapa = gameObject()->GetComponentInParent<DrapaBehaviour>();
}

void ColumnBehaviour::Start() {
    EnsureStarted();
}

// Runs its body once, whichever caller comes first. The flag is set before any work, so a call
// that arrives again during the set-up returns at once.
void ColumnBehaviour::EnsureStarted() {
    if (started_) return;
    started_ = true;
    if (HeadBehaviour* head = Head.Get()) {
        // The head runs free in the world; it stays under the level so it is cleared with it.
        engine::Transform* level = PlayerServices::currentLevel ? PlayerServices::currentLevel() : nullptr;
        // With no level at hand, the drapa's own parent stands in for it.
        if (!level)
            if (DrapaBehaviour* d = Drapa.Get()) level = d->transform()->parent();
        head->transform()->SetParent(level, true);
    }
    // A trail filled beforehand by CopyFromColumn is kept. Otherwise two samples make a straight
    // 100 unit stretch behind the column, so that the starting balls have positions to sample
    // before the head has moved. The older point goes in first because PushFront makes the latest
    // one the front.
    if (Trail.empty()) {
        const glm::vec3 p = transform()->position();
        Trail.PushFront(p - glm::vec3(0, 0, 100.0f), 0.0f);
        Trail.PushFront(p, 100.0f);
    }
    AddStartingBalls();
}

bool ColumnBehaviour::DrapaCanMove() const {
    DrapaBehaviour* d = Drapa.Get();
    return d ? d->CanMove() : true;
}

// Null covers both an index past the end and an entry whose ball has died, so callers need one
// check.
BallBehaviour* ColumnBehaviour::BallAt(size_t idx) const {
    return idx < Balls.size() ? Balls[idx].Get() : nullptr;
}

void ColumnBehaviour::DropDeadBalls() {
    // A ball destroyed behind the column's back (a scene teardown) must not be placed again.
    std::erase_if(Balls, [](const engine::Ref<BallBehaviour>& b) { return !b; });
}

// The order matters: balls due to end are handled first, then the head's new position joins the
// trail, then the remaining balls are placed along it. ForceAccuracy makes MoveTrail place each
// ball exactly instead of parking the ones below the screen.
void ColumnBehaviour::Update() {
    ProcessDestruction();
    UpdatePositions();
    DrapaBehaviour* d = Drapa.Get();
    MoveTrail(d && d->ForceAccuracy);
}

// Moves the head, then eases the column towards its local target. The split, return and override
// flags are tested before CanMove, so in those states the head goes on moving even when the drapa
// may not.
void ColumnBehaviour::FixedUpdate() {
    DrapaBehaviour* d = Drapa.Get();
    HeadBehaviour* head = Head.Get();
    if (!head) return;
    if (d && (d->SplitColums || d->ReturnFromSplit || d->IsControlOveriden)) {
        head->MoveTowardsTargetNoPhysics();
    } else if (!d || d->CanMove()) {
        head->MoveTowardsTargetWithVelocity();
        head->Integrate(engine::Time::fixedDeltaTime());
    } else {
        // Returning here also freezes the sideways easing below, so a stopped column holds its
        // place.
        head->StopMoving();
        return;
    }
    engine::Transform* t = transform();
    // Each fixed step closes 15% of what is left: a gap of 1 becomes 0.85, then 0.7225. The rate
    // therefore depends on the fixed step length.
    t->SetLocalPosition(glm::mix(t->localPosition(), targetLocalPosition, 0.15f));
}

// The head was moved out from under the column in EnsureStarted, so it would outlive the column
// unless destroyed here.
void ColumnBehaviour::OnDestroy() {
    DestroyColumn();
    if (HeadBehaviour* head = Head.Get()) engine::Destroy(head->gameObject());
}

void ColumnBehaviour::UpdatePositions() {
    HeadBehaviour* head = Head.Get();
    if (!head) return;
    const glm::vec3 p = head->transform()->position();
    if (Trail.empty()) {
        Trail.PushFront(p, 0.0f);
        return;
    }
    const float d = glm::distance(p, Trail.Position(0));
    // Tiny moves add no sample, which keeps a head at rest from filling the trail. The distance is
    // measured from the last stored sample, so slow movement adds up until it passes 0.05.
    if (d > 0.05f) {
        Trail.PushFront(p, d);
        // With 20 balls the limit is 800 samples, at least 40 units of path since neighbours lie
        // more than 0.05 apart. One sample leaves for each one added, so losing balls stops the
        // growth but does not shorten the trail.
        if (Trail.size() > 10 * Balls.size() + 600) Trail.PopBack();
    }
}

// Falls back to the column's own position when the trail has no answer for the index.
glm::vec3 ColumnBehaviour::GetPositionForFloatingIndex(float f) const {
    glm::vec3 out;
    if (Trail.GetPositionForFloatingIndex(f, out)) return out;
    return transform()->position();
}

glm::vec3 ColumnBehaviour::GetPositionForOffset(float offset) {
    return GetPositionForFloatingIndex(Trail.GetFloatingIndexForOffset(offset));
}

// Walks the balls from front to back, samples a trail position for each and chains their target
// offsets. Dead entries are dropped first because the loop uses each ball without a null check.
void ColumnBehaviour::MoveTrail(bool ForceAcurracy) {
    DropDeadBalls();
    Trail.ResetCursor();
    const bool canMove = DrapaCanMove();
    const engine::Camera* camera = ForceAcurracy ? nullptr : engine::Camera::main();
    // The camera stands still while the balls are placed: its matrices once per column, not per ball.
    std::optional<engine::ScreenProjector> cam;
    if (camera) cam = camera->GetScreenProjector();
    float prevEnd = 0.0f;
    bool skipping = false;
    int holdCount = -1;
    glm::vec3 lastPos{0.0f};
    BallBehaviour* fallen = nullptr;
    // The balls share their pool container as parent: one inverse per column instead of one per ball.
    const engine::Transform* sharedParent = nullptr;
    glm::mat4 toLocal(1.0f);
    auto place = [&](engine::Transform* bt, const glm::vec3& p) {
        const engine::Transform* parent = bt->parent();
        if (!parent) {
            bt->SetLocalPosition(p);
            return;
        }
        // The cached inverse is rebuilt when the parent differs from the previous ball's, so mixed
        // parents still give correct positions, at the price of more inversions.
        if (parent != sharedParent) {
            sharedParent = parent;
            toLocal = parent->worldToLocalMatrix();
        }
        bt->SetLocalPosition(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
    };
    for (size_t idx = 0; idx < Balls.size(); ++idx) {
        BallBehaviour* ball = Balls[idx].Get();
        engine::Transform* bt = ball->transform();
        // Parked balls share one spot just behind the last placed one. They get no ProcessUpdate
        // and no new TargetOffset until a later frame places them properly.
        if (skipping) {
            place(bt, lastPos - glm::vec3(0, 0, 1));
            continue;
        }
        // The position comes from the offset as it stood before ProcessUpdate, so a change made
        // there shows on the next frame. ProcessUpdate in turn sees the TargetOffset written by
        // the previous pass.
        const glm::vec3 pos = GetPositionForOffset(ball->CurrentOffset);
        lastPos = pos;
        ball->ProcessUpdate(canMove, this);
        // Centres sit a radius of each neighbour apart. With radius 0.7 and no additional offset,
        // ball 0 targets 0 and leaves prevEnd at 0.7, ball 1 targets 1.4 and leaves 2.1, ball 2
        // targets 2.8.
        ball->TargetOffset = prevEnd + ball->AdditionalOffset + (idx > 0 ? ball->Radius : 0.0f);
        if (ball->ShouldOrientToSnake) {
            // The ball ahead has already been placed this frame while this one is still at its old
            // position. Coinciding balls give a zero vector, which has no direction, hence the
            // length test.
            const glm::vec3 f = GetLookAtSnakeForward(int(idx));
            if (glm::dot(f, f) > 1e-12f) bt->SetForward(f);
        }
        if (cam) {
            // Every third ball is tested against the bottom edge of the screen, and two more are
            // placed after a hit as a margin. If ball 6 is below the edge, balls 7 and 8 are still
            // placed and parking starts at ball 9.
            if (holdCount >= 1) {
                --holdCount;
                skipping = holdCount < 1;
            } else if (idx % 3 == 0 && cam->WorldToScreenPoint(pos).y <= 0.0f) {
                holdCount = 2;
            }
        }
        place(bt, pos);
        // Keeps the fallen ball nearest the front, since the cut there takes the ones behind it
        // too. Acting on it waits until the loop is over, so the list is not changed while it is
        // being walked.
        if (pos.y < -10.0f && !fallen) fallen = ball;
        prevEnd = ball->TargetOffset + ball->Radius;
    }
    // A ball that fell off the road is cut off with everything behind it (one per frame).
    if (fallen) fallen->MoveBall(fallen->transform()->position());
}

// Goes from back to front because an action may take its ball out of the list: erasing an entry
// shifts just those behind it, which have already been visited.
void ColumnBehaviour::ProcessDestruction() {
    // Dead entries are skipped here and dropped by the placement that follows.
    for (size_t i = Balls.size(); i-- > 0;) {
        if (i >= Balls.size()) continue;  // an earlier action ended more than one ball
        if (BallBehaviour* b = Balls[i].Get()) b->ProcessOnPositionAction();
    }
}

// With three or more balls the direction runs from ball 2 to ball 1, leaving out the front one;
// with two it runs from ball 1 to ball 0. Otherwise the head's velocity is returned as it is, so
// the result is not always of unit length.
glm::vec3 ColumnBehaviour::GetForward() const {
    auto dir = [](const BallBehaviour* from, const BallBehaviour* to) {
        const glm::vec3 d = to->transform()->position() - from->transform()->position();
        const float l = glm::length(d);
        return l > 0.0f ? d / l : glm::vec3(0, 0, 1);
    };
    if (Balls.size() >= 3 && BallAt(1) && BallAt(2)) return dir(BallAt(2), BallAt(1));
    if (Balls.size() == 2 && BallAt(0) && BallAt(1)) return dir(BallAt(1), BallAt(0));
    if (HeadBehaviour* head = Head.Get()) return head->velocity;
    return glm::vec3(0, 0, 1);
}

// Points from a ball to the one ahead of it. The front ball has none ahead, so index 0 is clamped
// to 1 and it shares the second ball's direction. The result is not normalised and can be zero.
glm::vec3 ColumnBehaviour::GetLookAtSnakeForward(int idx) const {
    if (Balls.size() < 2) return GetForward();
    idx = std::clamp(idx, 1, int(Balls.size()) - 1);
    const BallBehaviour* a = BallAt(size_t(idx));
    const BallBehaviour* b = BallAt(size_t(idx - 1));
    if (!a || !b) return GetForward();
    return b->transform()->position() - a->transform()->position();
}

// Spawns a ball from the pool and appends it at the tail. The additional offset starts it further
// back along the trail than its target. Colours are left to the caller, which can then set them
// once for a whole batch.
void ColumnBehaviour::AddBall(float additionalOffset) {
    DrapaBehaviour* d = Drapa.Get();
    engine::GameObject* tmpl = d ? d->GetBallTemplate() : nullptr;
    if (!tmpl) {
        engine::Log::Error("ColumnBehaviour: no ball template on " + gameObject()->name());
        return;
    }
    engine::Transform* container = nullptr;
    if (SimplePoolContainersManager* pools = engine::FindObjectOfType<SimplePoolContainersManager>())
        container = pools->GetPoolContainer(tmpl);
    engine::GameObject* go = SimplePool::Spawn(tmpl, container);
    BallBehaviour* ball = go ? go->GetComponent<BallBehaviour>() : nullptr;
    if (!ball) {
        engine::Log::Error("ColumnBehaviour: the ball template has no BallBehaviour");
        if (go) Despawn(go);
        return;
    }
    // A pooled object may still carry the rotation of its last use.
    go->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    ball->ColumnBehaviour = this;
    if (!Balls.empty())
        if (BallBehaviour* last = Balls.back().Get()) {
            // A provisional target: the next MoveTrail pass that places this ball recomputes it
            // and adds the ball's own radius.
            ball->TargetOffset = last->TargetOffset + last->Radius;
            // With the last ball at target 14 and radius 0.7, an offset of 8 gives a target of
            // 14.7 and a start at 22.7.
            ball->CurrentOffset = ball->TargetOffset + additionalOffset;
            go->transform()->SetPosition(GetPositionForOffset(ball->CurrentOffset));
        }
    Balls.emplace_back(ball);
    if (ball->ShouldOrientToSnake) {
        const glm::vec3 f = GetLookAtSnakeForward(int(Balls.size()) - 1);
        if (glm::dot(f, f) > 1e-12f) go->transform()->SetForward(f);
    }
    if (PlayerServices::addScore) PlayerServices::addScore(1);
}

void ColumnBehaviour::AddStartingBalls() {
    for (int i = 0; i < StartLength; ++i)
        AddBall(0.0f);
    UpdateColors();
}

// The new balls start 8 units behind their targets, unlike the starting ones, which appear in
// place.
void ColumnBehaviour::AddBalls(int amount) {
    for (int i = 0; i < amount; ++i)
        AddBall(8.0f);
    UpdateColors();
}

void ColumnBehaviour::AddBallsAnimated(int amount) {
    StartCoroutine(AddBallsAnimatedRoutine(amount));
}

engine::Routine ColumnBehaviour::AddBallsAnimatedRoutine(int amount) {
    // The pulse along the existing balls finishes before the first new ball is added.
    co_await AnimateSnakeScale(int(Balls.size()));
    for (int i = 0; i < amount; ++i) {
        AddBall(0.0f);
        if (BallBehaviour* last = Balls.empty() ? nullptr : Balls.back().Get()) {
            engine::Transform* t = last->transform();
            // The scale is read before it is zeroed, since it is the value the tween must grow
            // back to. A tween lasts 0.2 s and balls come 0.02 s apart, so about ten grow at once.
            const glm::vec3 normal = t->localScale();
            t->SetLocalScale(glm::vec3(0.0f));
            engine::DOScale(*t, normal, 0.2f);
        }
        UpdateColors();
        co_await engine::WaitForSeconds{0.02f};
    }
    co_await engine::WaitForNextFrame{};
}

engine::Routine ColumnBehaviour::AnimateSnakeScale(int amountToAnimate) {
    // The list's size is read again on each step because balls can come or go during the waits.
    for (int idx = 0; idx < int(Balls.size()) && idx <= amountToAnimate; ++idx) {
        BallBehaviour* b = BallAt(size_t(idx));
        if (b) b->transform()->SetLocalScale(glm::vec3(1.1f));
        co_await engine::WaitForSeconds{0.01f};
        if (BallBehaviour* again = BallAt(size_t(idx)); again && again == b)
            again->transform()->SetLocalScale(glm::vec3(1.0f));
    }
}

// Unlinks a ball without returning it to the pool; that is left to the caller. When the list is
// empty afterwards and there is a drapa, the column ends too: head, place in the drapa and own
// object.
void ColumnBehaviour::RemoveBallFromSnake(BallBehaviour* ball) {
    auto it = std::find_if(Balls.begin(), Balls.end(), [&](const auto& r) { return r.Get() == ball; });
    if (it != Balls.end()) {
        ball->ColumnBehaviour.Reset();
        Balls.erase(it);
    }
    DrapaBehaviour* d = Drapa.Get();
    if (Balls.empty() && d) {
        if (HeadBehaviour* head = Head.Get()) engine::Destroy(head->gameObject());
        d->RemoveColumnFromDrapa(this);
        engine::Destroy(gameObject());
    }
    if (!d || d->CanMove()) timeLastPieceDied = engine::Time::time();
}

// Unlike RemoveBallFromSnake, this keeps the ball's link to the column and does not end a column
// left empty, so that ReAddBall can bring the balls back.
void ColumnBehaviour::TemporaryRemoveBallFromSnake(BallBehaviour* ball) {
    auto it = std::find_if(Balls.begin(), Balls.end(), [&](const auto& r) { return r.Get() == ball; });
    if (it != Balls.end()) Balls.erase(it);
    TemporaryBalls.emplace_back(ball);
    if (DrapaCanMove()) timeLastPieceDied = engine::Time::time();
}

// Brings back one ball per call, the longest waiting first, and passes over those that died or
// were deactivated. It joins at the tail, whatever its former place, with both offsets equal so
// that no gap has to close. No score is added.
void ColumnBehaviour::ReAddBall() {
    while (!TemporaryBalls.empty()) {
        BallBehaviour* ball = TemporaryBalls.front().Get();
        TemporaryBalls.erase(TemporaryBalls.begin());
        if (!ball || !ball->gameObject()->activeInHierarchy()) continue;  // collected meanwhile
        ball->DisablePhysics();
        ball->ColumnBehaviour = this;
        if (!Balls.empty())
            if (BallBehaviour* last = Balls.back().Get()) {
                ball->TargetOffset = ball->CurrentOffset = last->TargetOffset + last->Radius;
                ball->transform()->SetPosition(GetPositionForOffset(ball->CurrentOffset));
            }
        Balls.emplace_back(ball);
        if (ball->ShouldOrientToSnake) {
            const glm::vec3 f = GetLookAtSnakeForward(int(Balls.size()) - 1);
            if (glm::dot(f, f) > 1e-12f) ball->transform()->SetForward(f);
        }
        return;
    }
}

// Takes balls from the tail, so the offsets of those that remain are unaffected.
void ColumnBehaviour::RemoveBalls(int totalPerColum) {
    // Asking for more than the column holds takes what there is.
    for (int i = 0; i < totalPerColum && !Balls.empty(); ++i) {
        BallBehaviour* ball = Balls.back().Get();
        if (!ball) {
            Balls.pop_back();
            continue;
        }
        RemoveBallFromSnake(ball);
        Despawn(ball->gameObject());
    }
}

// Ends the given ball and all behind it at that ball's position: a cut at index 4 of 10 covers
// balls 9 down to 4. A ball that is not in this column changes nothing.
void ColumnBehaviour::CutAtBall(BallBehaviour* ball) {
    auto it = std::find_if(Balls.begin(), Balls.end(), [&](const auto& r) { return r.Get() == ball; });
    if (it == Balls.end()) return;
    const size_t i = size_t(it - Balls.begin());
    // Copied up front so that every ball gets the same point, whatever happens to the cut ball.
    const glm::vec3 p = ball->transform()->position();
    // A cut at the front takes the whole column, so the drapa drops it before its balls are told
    // to go.
    if (i == 0)
        if (DrapaBehaviour* d = Drapa.Get()) d->RemoveColumnFromDrapa(this);
    for (size_t k = Balls.size(); k-- > i;)
        if (BallBehaviour* b = Balls[k].Get()) b->DestroyAtPosition(p);
}

void ColumnBehaviour::DestroyColumnAtHeadPosition() {
    if (!Balls.empty())
        if (BallBehaviour* front = Balls.front().Get()) CutAtBall(front);
}

void ColumnBehaviour::DestroyColumn() {
    // The drapa is gone or going: the balls go back to the pool without ending the column again.
    const auto balls = Balls;
    // Emptied before any ball is despawned, so code reached from Despawn finds no balls left in
    // this column.
    Balls.clear();
    for (size_t k = balls.size(); k-- > 0;)
        if (BallBehaviour* b = balls[k].Get()) {
            b->ColumnBehaviour.Reset();
            // An inactive ball is not despawned a second time.
            if (b->gameObject()->activeInHierarchy()) Despawn(b->gameObject());
        }
}

bool ColumnBehaviour::IsFrontBroken() const {
    if (Balls.empty()) return true;
    const BallBehaviour* front = Balls.front().Get();
    // FLT_MIN is the smallest positive normal float, so practically any offset above zero counts.
    // If the front ball is lost and the next one sits at 1.4, the front is broken until that
    // offset has closed to zero.
    return !front || front->CurrentOffset > FLT_MIN;
}

// Jumps straight to the target that FixedUpdate would otherwise approach step by step.
void ColumnBehaviour::MoveToTargetLocalPosition() {
    transform()->SetLocalPosition(targetLocalPosition);
}

void ColumnBehaviour::MoveToTargetLocalPosition(const glm::vec3& target, float progress) {
    // A step towards the goal: the split's progress keeps growing with time, and a factor past 1
    // would overshoot and then diverge frame after frame.
    targetLocalPosition = glm::mix(targetLocalPosition, target, std::clamp(progress, 0.0f, 1.0f));
}

// Moves the object itself, not its local target, so FixedUpdate goes on pulling it back towards
// targetLocalPosition. Progress is used unclamped: 0 stays, 1 lands on the target.
void ColumnBehaviour::MoveToTargetWorldPosition(const glm::vec3& target, float progress) {
    transform()->SetPosition(glm::mix(transform()->position(), target, progress));
}

// Has to run before EnsureStarted, which turns StartLength into balls and seeds the trail if it is
// empty. The copy starts at the other head's position with as many balls as the other column has
// now, along the same path.
void ColumnBehaviour::CopyFromColumn(const ColumnBehaviour& other) {
    if (const HeadBehaviour* head = other.Head.Get()) transform()->SetPosition(head->transform()->position());
    StartLength = other.Balls.empty() ? other.StartLength : int(other.Balls.size());
    Trail.Assign(other.Trail.Positions(), other.Trail.MagnitudePositions());
}

void ColumnBehaviour::UpdateColors() {
    // MaxLength is the divisor below, so zero has to be ruled out.
    if (MaxLength <= 0) return;
    const bool fromSkin = bool(PlayerServices::gradientColor);
    if (!fromSkin && DefaultGradient.colorKeys.empty()) return;
    for (size_t i = 0; i < Balls.size(); ++i) {
        BallBehaviour* b = Balls[i].Get();
        if (!b) continue;
        // The gradient repeats every MaxLength balls: with 20, ball 5 and ball 25 both get 0.25.
        // The value stays below 1, so the gradient's very end is not reached.
        const float t = float(int(i) % MaxLength) / float(MaxLength);
        std::optional<engine::Color> c;
        if (fromSkin) c = PlayerServices::gradientColor(GradientTag, t);
        // The default gradient also steps in when the skin has no colour for this tag. If neither
        // gives one, the ball keeps the colour it has.
        if (!c && !DefaultGradient.colorKeys.empty()) c = DefaultGradient.Evaluate(t);
        if (c) b->SetColor(*c);
    }
}

}  // namespace drapa
