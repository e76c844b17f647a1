// BrokenCubeBehaviour: pieces released by progress.
#include "game/track/BrokenCubeBehaviour.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"

namespace drapa {

// Swaps an intact model for its loose pieces and knocks them off one after another as Progress
// rises. GetChildren fills three lists in one shared order, so one index finds a piece's
// transform, body and collider alike. Awake shows the whole model and hides the pieces, Activate
// does the reverse, and Update turns Progress into an index up to which ReleasePiece is called.
// currentIndex remembers the last piece released, so no piece is pushed twice.
void BrokenCubeBehaviour::Reflect(engine::TypeBuilder<BrokenCubeBehaviour>& b) {
    b.Field("Progress", &BrokenCubeBehaviour::Progress)
        .Field("endScale", &BrokenCubeBehaviour::endScale)
        .Field("isInactive", &BrokenCubeBehaviour::isInactive)
        .Field("unbrokenCube", &BrokenCubeBehaviour::unbrokenCube)
        .Field("childCount", &BrokenCubeBehaviour::childCount)
        .Field("childrenTransform", &BrokenCubeBehaviour::childrenTransform)
        .Field("childrenRigidbody", &BrokenCubeBehaviour::childrenRigidbody)
        .Field("childrenCollider", &BrokenCubeBehaviour::childrenCollider)
        .Field("forceScaler", &BrokenCubeBehaviour::forceScaler)
        .Message("Activate", &BrokenCubeBehaviour::Activate);
}

void BrokenCubeBehaviour::Awake() {
    // A template written without prepared lists is prepared here, from the same child order.
    if (childrenTransform.empty() && transform()->childCount() > 1) GetChildren();
    if (engine::GameObject* whole = unbrokenCube.Get()) whole->SetActive(true);
    for (const auto& t : childrenTransform)
        if (engine::Transform* piece = t.Get()) piece->gameObject()->SetActive(false);
}

void BrokenCubeBehaviour::Activate() {
    if (engine::GameObject* whole = unbrokenCube.Get()) whole->SetActive(false);
    for (const auto& t : childrenTransform)
        if (engine::Transform* piece = t.Get()) piece->gameObject()->SetActive(true);
    Progress = 0.0f;
}

// The index is checked against each list separately, so a piece without a body or collider entry
// is still handled as far as it can be.
void BrokenCubeBehaviour::ReleasePiece(int index) {
    const size_t i = size_t(index);
    engine::Transform* piece = i < childrenTransform.size() ? childrenTransform[i].Get() : nullptr;
    if (!piece) return;
    // Pieces right of the local origin fly right, the others, including one at exactly x = 0, fly
    // left. With forceScaler 5 the push is 3 sideways, 6.25 up and 3.375 to 4.5 forward.
    const float side = piece->localPosition().x > 0.0f ? 0.6f : -0.6f;
    const glm::vec3 push =
        glm::vec3(side, 1.25f, 0.9f * engine::Random::Global().Range(0.75f, 1.0f)) * forceScaler;
    if (engine::Rigidbody* rb = i < childrenRigidbody.size() ? childrenRigidbody[i].Get() : nullptr) {
        // The body must stop being kinematic before the push, because a kinematic body does not
        // respond to forces.
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->AddForce(push, engine::ForceMode::VelocityChange);
    }
    if (engine::Collider* c = i < childrenCollider.size() ? childrenCollider[i].Get() : nullptr)
        c->SetEnabled(true);
}

void BrokenCubeBehaviour::Update() {
    if (isInactive) return;
    // With childCount 43 and Progress 0.5 this gives int(21.0) = 21, so pieces 0 to 21 are due. A
    // jump in Progress releases several pieces in one frame.
    const int target = int(Progress * float(childCount - 1));
    // The list size caps the index; an empty list gives -1 and nothing is released.
    const int last = std::min(target, int(childrenTransform.size()) - 1);
    while (currentIndex < last)
        ReleasePiece(++currentIndex);
    // One scale serves the loose pieces together, whenever they were released.
    const glm::vec3 scale = glm::mix(glm::vec3(1.0f), endScale, std::clamp(Progress, 0.0f, 1.0f));
    for (int k = 0; k < currentIndex && size_t(k) < childrenTransform.size(); ++k)
        if (engine::Transform* piece = childrenTransform[size_t(k)].Get()) piece->SetLocalScale(scale);
}

void BrokenCubeBehaviour::SortPieces(std::vector<engine::Transform*>& children) {
    std::stable_sort(children.begin(), children.end(), [](engine::Transform* a, engine::Transform* b) {
        return glm::length(a->localPosition()) > glm::length(b->localPosition());
    });
}

void BrokenCubeBehaviour::GetChildren() {
    engine::Transform* self = transform();
    const int n = self->childCount();
    unbrokenCube = n > 0 ? self->GetChild(0)->gameObject() : nullptr;
    childCount = std::max(0, n - 1);
    std::vector<engine::Transform*> pieces;
    for (int i = 1; i < n; ++i)
        pieces.push_back(self->GetChild(i));
    // Sorting comes before the lists are filled, since they must share one order.
    SortPieces(pieces);
    childrenTransform.clear();
    childrenRigidbody.clear();
    childrenCollider.clear();
    for (engine::Transform* t : pieces) {
        childrenTransform.emplace_back(t);
        childrenRigidbody.emplace_back(t->gameObject()->GetComponent<engine::Rigidbody>());
        childrenCollider.emplace_back(t->gameObject()->GetComponent<engine::Collider>());
    }
}

}  // namespace drapa
