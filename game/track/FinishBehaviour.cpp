// FinishBehaviour: the stacking finish.
#include "game/track/FinishBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/InputManager.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Turns the drapa's chains into upright stacks, lowers them past Top so the balls drop one by one,
// and wins the level when none is left. OnSnakeIsClose leads to OnFinishReached, which takes the
// balls and computes their places, then to SetBalls, which starts the routine that runs the rest.
// refs_, dropped_ and targets_ are indexed alike by chain and ball. Balls can vanish whenever the
// routine waits, so DropDeadBalls has to run after a wait before refs_ is used.
void FinishBehaviour::Reflect(engine::TypeBuilder<FinishBehaviour>& b) {
    b.Field("Top", &FinishBehaviour::Top)
        .Field("TriggerLayerMask", &FinishBehaviour::TriggerLayerMask)
        .Field("arrow", &FinishBehaviour::arrow)
        .Field("maxArrowXPosition", &FinishBehaviour::maxArrowXPosition)
        .Field("maxInputDelta", &FinishBehaviour::maxInputDelta)
        .Field("inputDeltaScaler", &FinishBehaviour::inputDeltaScaler)
        .Field("ballsParent", &FinishBehaviour::ballsParent)
        .Field("speed", &FinishBehaviour::speed)
        .Message("OnSnakeIsClose", &FinishBehaviour::OnSnakeIsClose);
}

void FinishBehaviour::Awake() {
    ThisTransform = transform();
    Particles.clear();
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        Particles.emplace_back(ps);
    const auto cameras = gameObject()->GetComponentsInChildren<engine::VirtualCamera>(true);
    FinishCamera = cameras.empty() ? nullptr : cameras.front();
    // Found without the singleton's lookup, which logs when a scene (a test) has no input.
    if (InputManager* im = engine::FindObjectOfType<InputManager>()) {
        inputManager_ = im;
        // The handler captures this, so the id is kept for OnDestroy to remove it.
        inputId_ = im->AddOnInputMove([this](glm::vec2 d) { OnInputMove(d); });
    }
}

void FinishBehaviour::OnDestroy() {
    if (auto* im = dynamic_cast<InputManager*>(inputManager_.Get())) im->RemoveOnInputMove(inputId_);
    inputManager_.Reset();
}

void FinishBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!IsTriggered && TriggerLayerMask.Contains(other.gameObject()->layer())) IsTriggered = true;
}

void FinishBehaviour::OnSnakeIsClose() {
    engine::Physics::SetGravity({0.0f, kFinishGravityY, 0.0f});
    OnFinishReached();
    if (engine::VirtualCamera* cam = FinishCamera.Get()) cam->gameObject()->SetActive(true);
}

// Keeps only the height of each rotated offset; x comes from the first ball and z from top, which
// makes a straight column. With the quarter turn about x used here, a head at z = 10 and a ball at
// z = 9 give heights top.y and top.y + 1.
std::vector<glm::vec3> FinishBehaviour::RotateAndTranslatePositions(const std::vector<glm::vec3>& positions,
                                                                    const glm::quat& rotation,
                                                                    const glm::vec3& top) {
    std::vector<glm::vec3> out;
    if (positions.empty()) return out;
    const glm::vec3 p0 = positions.front();
    out.reserve(positions.size());
    out.emplace_back(p0.x, top.y, top.z);
    for (size_t i = 1; i < positions.size(); ++i)
        out.emplace_back(p0.x, top.y + (rotation * (positions[i] - p0)).y, top.z);
    return out;
}

void FinishBehaviour::OnFinishReached() {
    if (ballsSet_) return;  // a second notice would take nothing and restart the wait
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    // Leaves ballsSet_ false, so a later notice can still start the finish.
    if (!drapa) return;
    // Comes before the balls are taken, because the drapa is left with none.
    drapa->DontLoseWhenBallsEnd();
    drapa->PauseMovement();
    drapa->HideCounter();
    std::vector<BallList> taken = drapa->GetAllBallsAndRemoveFromDrapa();
    // A chain trailing behind its head along -z turns into a stack rising above Top.
    const glm::quat upright = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    const glm::vec3 top = Top ? Top->position() : transform()->position();
    targets_.clear();
    for (BallList& list : taken) {
        // Nulls go first so that list, positions and targets keep matching indices.
        std::erase(list, nullptr);
        std::vector<glm::vec3> positions;
        for (BallBehaviour* ball : list)
            positions.push_back(ball->transform()->position());
        targets_.push_back(RotateAndTranslatePositions(positions, upright, top));
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->MoveTo(targets_.back()[i]);
    }
    // targets_ must be complete by now, since SetBalls compares its size with the number of
    // chains.
    SetBalls(std::move(taken));
}

void FinishBehaviour::SetBalls(std::vector<BallList> newBalls) {
    balls = std::move(newBalls);
    refs_.clear();
    dropped_.clear();
    for (const BallList& list : balls) {
        refs_.emplace_back(list.begin(), list.end());
        dropped_.emplace_back(list.size(), false);
    }
    // Places that do not match these chains are discarded; balls that time out are then marked as
    // arrived without being moved.
    if (targets_.size() != balls.size()) targets_.clear();
    ballsSet_ = true;
    StartCoroutine(WaitIEnumerator());
}

// Removes balls that are gone or inactive, together with their entries in the parallel lists. If
// the middle one of three vanishes, the third moves to index 1 along with its target and dropped
// flag. Afterwards every remaining reference is live and no chain is empty, which is why callers
// use the references and list.front() unchecked.
void FinishBehaviour::DropDeadBalls() {
    for (size_t i = 0; i < refs_.size(); ++i) {
        // Runs backwards so that erasing an entry does not shift those still to be visited.
        for (size_t j = refs_[i].size(); j-- > 0;) {
            BallBehaviour* b = refs_[i][j].Get();
            if (b && b->gameObject()->activeInHierarchy()) continue;
            refs_[i].erase(refs_[i].begin() + long(j));
            dropped_[i].erase(dropped_[i].begin() + long(j));
            if (i < targets_.size() && j < targets_[i].size())
                targets_[i].erase(targets_[i].begin() + long(j));
        }
    }
    for (size_t i = refs_.size(); i-- > 0;) {
        if (!refs_[i].empty()) continue;
        refs_.erase(refs_.begin() + long(i));
        dropped_.erase(dropped_.begin() + long(i));
        if (i < targets_.size()) targets_.erase(targets_.begin() + long(i));
    }
    // balls holds raw pointers, so it is rebuilt from the surviving references.
    balls.clear();
    for (const auto& list : refs_) {
        BallList l;
        for (const auto& r : list)
            l.push_back(r.Get());
        balls.push_back(std::move(l));
    }
}

// Runs in three stages: wait for the stacks to form, sink them past Top, then wait until the
// dropped balls are gone. Each stage has a time limit, so a stuck ball cannot keep the level from
// ending, and the limits lead to the same win.
engine::Routine FinishBehaviour::WaitIEnumerator() {
    co_await engine::WaitForSeconds{0.3f};

    // Every ball reaches its place on the stack; one that cannot within the bound is put there.
    const float stackingEnds = engine::Time::time() + kMaxStackingSeconds;
    while (true) {
        // A vanished ball would never report arrival, so it is removed before the check. With no
        // balls left, the check passes at once.
        DropDeadBalls();
        bool all = true;
        for (const auto& list : refs_)
            for (const auto& r : list)
                all = all && r->IsAtPoint;
        if (all) break;
        if (engine::Time::time() >= stackingEnds) {
            engine::Log::Warning("Stacking finish: balls still moving after " +
                                 std::to_string(kMaxStackingSeconds) + " s are put on their stacks");
            for (size_t i = 0; i < refs_.size(); ++i) {
                for (size_t j = 0; j < refs_[i].size(); ++j) {
                    BallBehaviour* b = refs_[i][j].Get();
                    // Stopped before placing, so that a routine still running on the ball cannot
                    // move it away again.
                    b->StopAllCoroutines();
                    if (i < targets_.size() && j < targets_[i].size())
                        b->transform()->SetPosition(targets_[i][j]);
                    b->IsAtPoint = true;
                }
            }
            break;
        }
        co_await engine::WaitForNextFrame{};
    }

    engine::Transform* carrier = ballsParent.Get();
    // One deadline covers both the sinking and the final wait. Without a carrier the sinking is
    // skipped and the final wait follows directly.
    const float drainEnds = engine::Time::time() + kMaxDrainSeconds;
    if (carrier) {
        float meanX = 0.0f;
        int count = 0;
        for (const auto& list : refs_) {
            meanX += list.front()->transform()->position().x;
            ++count;
        }
        glm::vec3 at = carrier->position();
        // Centres the carrier between the stacks: bottoms at x = -1 and 2 put it at 0.5. The count
        // check avoids dividing by zero when no ball is left.
        if (count > 0) at.x = meanX / float(count);
        carrier->SetPosition(at);
        if (engine::Transform* a = arrow.Get()) {
            a->gameObject()->SetActive(true);
            a->SetPosition(carrier->position());
        }
        // Parented after the carrier is in place and with world positions kept, so the stacks do
        // not jump.
        for (const auto& list : refs_)
            for (const auto& r : list)
                r->transform()->SetParent(carrier, true);

        // The carrier sinks; every ball passing below Top drops free.
        const float topY = Top ? Top->position().y : transform()->position().y;
        // Balls still hanging from the carrier (a ball despawned by a target may stay its child while
        // inactive, so the carrier's children are not counted).
        const auto anyHanging = [this] {
            for (size_t i = 0; i < refs_.size(); ++i)
                for (size_t j = 0; j < refs_[i].size(); ++j)
                    if (!dropped_[i][j]) return true;
            return false;
        };
        while (anyHanging() && engine::Time::time() < drainEnds) {
            glm::vec3 local = carrier->localPosition();
            // Here speed is a distance in the carrier's local units, taken once per frame.
            local.y -= speed;
            carrier->SetLocalPosition(local);
            DropDeadBalls();
            for (size_t i = 0; i < refs_.size(); ++i) {
                for (size_t j = 0; j < refs_[i].size(); ++j) {
                    BallBehaviour* b = refs_[i][j].Get();
                    // A stack is ordered from the bottom up, so the first ball still at or above
                    // Top ends the scan. With balls 1 apart, the second drops once the carrier has
                    // sunk just over 1.
                    if (b->transform()->position().y >= topY) break;
                    if (dropped_[i][j]) continue;
                    dropped_[i][j] = true;
                    // Detached so that the sinking carrier and the player's steering no longer
                    // move it.
                    b->transform()->SetParent(nullptr, true);
                    b->ShootBall({0.0f, -10.0f, 0.0f}, false);
                }
            }
            co_await engine::WaitForNextFrame{};
        }
        if (engine::Time::time() < drainEnds) co_await engine::WaitForSeconds{1.0f};
    }

    // Every dropped ball is taken by a sink or a target; what is left at the bound goes back unpaid.
    while (true) {
        DropDeadBalls();
        if (refs_.empty()) break;
        if (engine::Time::time() >= drainEnds) {
            engine::Log::Warning("Stacking finish: balls left after " + std::to_string(kMaxDrainSeconds) +
                                 " s go back to the pool");
            for (const auto& list : refs_)
                for (const auto& r : list)
                    if (BallBehaviour* b = r.Get()) SimplePool::Despawn(b->gameObject());
            refs_.clear();
            // refs_ is empty here, so this call just clears the raw pointers to the despawned
            // balls.
            DropDeadBalls();
            break;
        }
        co_await engine::WaitForNextFrame{};
    }
    Win();
}

void FinishBehaviour::Win() {
    won_ = true;
    if (LevelManager* lm = LevelManager::Instance()) lm->WinLevel();
}

void FinishBehaviour::PlayParticles() {
    for (const auto& ref : Particles)
        if (engine::ParticleSystem* ps = ref.Get()) ps->Play();
}

// Steers the stacks sideways through the arrow. Input is ignored until the balls have been taken.
void FinishBehaviour::OnInputMove(glm::vec2 delta) {
    if (!ballsSet_) return;
    engine::Transform* a = arrow.Get();
    engine::Transform* carrier = ballsParent.Get();
    if (!a || !carrier) return;
    // Absolute values: a reversed clamp is undefined.
    const float step = std::abs(maxInputDelta);
    const float limit = std::abs(maxArrowXPosition);
    // Limits one input event: with a scaler of 0.01 and a maximum of 0.2, a delta of 50 gives 0.5
    // and is cut to 0.2.
    const float dx = std::clamp(delta.x * inputDeltaScaler, -step, step);
    glm::vec3 arrowLocal = a->localPosition();
    arrowLocal.x = std::clamp(arrowLocal.x + dx, -limit, limit);
    a->SetLocalPosition(arrowLocal);
    // The carrier follows the arrow in x and z but keeps its own y, otherwise steering would undo
    // the sinking. Local coordinates are copied, so the two line up only under a common parent
    // space.
    carrier->SetLocalPosition({arrowLocal.x, carrier->localPosition().y, arrowLocal.z});
}

}  // namespace drapa
