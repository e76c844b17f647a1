// ObstacleMovers: spins, swings and slides.
#include "game/track/ObstacleMovers.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"

namespace drapa {

// Each mover advances in Update by a rate times the frame's delta time, so its pace does not hang
// on the frame rate. RotatableObjectBehaviour keeps its own angles and applies them in
// FixedUpdate, Rotate and RotateAroundBehaviour add a small turn to the current local rotation,
// and MoveSinus turns a running phase into a position.
void RotatableObjectBehaviour::Reflect(engine::TypeBuilder<RotatableObjectBehaviour>& b) {
    b.Field("thisRigidbody", &RotatableObjectBehaviour::thisRigidbody).Field("speed", &RotatableObjectBehaviour::speed);
}

void RotatableObjectBehaviour::Start() {
    // Starting from the placed rotation keeps the first physics step from snapping the object to
    // zero angles.
    currentEulerAngles = glm::degrees(glm::eulerAngles(transform()->localRotation()));
}

void RotatableObjectBehaviour::Update() {
    currentEulerAngles += glm::vec3(0, 0, 1) * speed * engine::Time::deltaTime();
}

void RotatableObjectBehaviour::FixedUpdate() {
    const glm::quat r(glm::radians(currentEulerAngles));
    if (engine::Rigidbody* rb = thisRigidbody.Get()) {
        rb->MoveRotation(r);
    } else {
        transform()->SetLocalRotation(r);
    }
}

void Rotate::Reflect(engine::TypeBuilder<Rotate>& b) {
    b.Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles);
}

void Rotate::Update() {
    const glm::vec3 turn = glm::radians(eulerAngles * speed * engine::Time::deltaTime());
    engine::Transform* t = transform();
    // Multiplying on the right turns the object about its own axes. With the default values, a
    // frame of 0.02 s turns it 1.8 degrees about y.
    t->SetLocalRotation(t->localRotation() * glm::quat(turn));
}

void RotateAroundBehaviour::Reflect(engine::TypeBuilder<RotateAroundBehaviour>& b) {
    b.Field("Speed", &RotateAroundBehaviour::Speed);
}

void RotateAroundBehaviour::Update() {
    engine::Transform* t = transform();
    const float a = glm::radians(Speed * engine::Time::deltaTime());
    t->SetLocalRotation(t->localRotation() * glm::angleAxis(a, glm::vec3(1, 0, 0)));
}

void MoveSinus::Reflect(engine::TypeBuilder<MoveSinus>& b) {
    b.Field("speed", &MoveSinus::speed)
        .Field("minPosition", &MoveSinus::minPosition)
        .Field("maxPosition", &MoveSinus::maxPosition)
        .Field("target", &MoveSinus::target)
        .Field("progress", &MoveSinus::progress);
}

glm::vec3 MoveSinus::PositionAt(float phase) const {
    // The sine is mapped from [-1, 1] to [0, 1]: phase 0 gives the midpoint, a quarter cycle later
    // maxPosition, and three quarters minPosition.
    return glm::mix(minPosition, maxPosition, 0.5f + 0.5f * std::sin(phase));
}

void MoveSinus::Update() {
    progress += speed * engine::Time::deltaTime();
    // With no target set, the component moves its own object.
    engine::Transform* t = target ? target.Get() : transform();
    t->SetLocalPosition(PositionAt(progress));
}

}  // namespace drapa
