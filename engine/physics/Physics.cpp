// Physics: the static facade over the running PhysicsSystem's server.
// Depends on the PhysicsSystem and the collider components.
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Static scene queries and gravity settings are forwarded to whichever PhysicsSystem is current at
// the moment of the call. A query fetches the server through RunningServer, turns the mask and
// trigger option into a filter with FilterOf, and translates the server's answer back into
// Collider pointers through each shape's user key. With no system running, queries return an empty
// result and gravity falls back to a value held here. The trigger default and that fallback
// gravity are file-level state shared by every caller.
bool g_queriesHitTriggers = true;
// Read and written only while no system is current; SetGravity on a running system leaves it
// unchanged.
glm::vec3 g_gravityWithoutSystem{0.0f, -9.81f, 0.0f};

PhysicsServer* RunningServer(const char* what) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) return &system->server();
    // One flag serves every kind of query, so only the first query made without a system is
    // logged, under its own name.
    static bool warned = false;
    if (!warned) {
        Log::Warning(std::string("Physics: ") + what + " with no PhysicsSystem running finds nothing");
        warned = true;
    }
    return nullptr;
}

QueryFilter FilterOf(LayerMask mask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.layerMask = mask.value;
    // An explicit Collide ignores the global flag. UseGlobal reads it as the filter is built, so a
    // change applies from the next query on.
    f.includeTriggers = triggers == QueryTriggerInteraction::Collide ||
                        (triggers == QueryTriggerInteraction::UseGlobal && g_queriesHitTriggers);
    return f;
}

// Shapes made straight on the server have no component and are not reported to scripts.
bool ToScriptHit(const ShapeHit& from, RaycastHit& to) {
    Collider* collider = PhysicsSystem::ColliderOfKey(from.userKey);
    // Leaves before the first write, so a caller's hit keeps its old contents when this returns
    // false.
    if (collider == nullptr) return false;
    to.collider = collider;
    to.rigidbody = collider->attachedRigidbody();
    to.transform = collider->gameObject()->transform();
    to.point = from.point;
    to.normal = from.normal;
    to.distance = from.distance;
    return true;
}

}  // namespace

glm::vec3 Physics::gravity() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) return system->server().GetGravity();
    return g_gravityWithoutSystem;
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) {
        system->server().SetGravity(gravity);
    } else {
        g_gravityWithoutSystem = gravity;
    }
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsServer* server = RunningServer("Raycast");
    if (server == nullptr) return false;
    const auto found = server->Raycast(origin, direction, maxDistance, FilterOf(layerMask, triggers));
    // The test of found must come first, as it guards the dereference. On a miss, hit is left as
    // it was.
    return found && ToScriptHit(*found, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsServer* server = RunningServer("SphereCast");
    if (server == nullptr) return false;
    const auto found =
        server->SphereCast(origin, radius, direction, maxDistance, FilterOf(layerMask, triggers));
    return found && ToScriptHit(*found, hit);
}

std::vector<std::optional<RaycastHit>> Physics::SphereCasts(std::span<const SphereCastFrom> casts,
                                                           const glm::vec3& direction, float maxDistance,
                                                           LayerMask layerMask, QueryTriggerInteraction triggers) {
    // Sized up front so that entry i answers cast i: with three casts where only the second hits,
    // the result is empty, hit, empty. Without a server all entries stay empty.
    std::vector<std::optional<RaycastHit>> out(casts.size());
    PhysicsServer* server = RunningServer("SphereCasts");
    if (server == nullptr) return out;
    const auto found = server->SphereCasts(casts, direction, maxDistance, FilterOf(layerMask, triggers));
    for (std::size_t i = 0; i < found.size(); ++i) {
        RaycastHit hit;
        if (found[i] && ToScriptHit(*found[i], hit)) out[i] = hit;
    }
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsServer* server = RunningServer("OverlapSphere");
    if (server == nullptr) return out;
    for (ShapeId shape : server->OverlapSphere(center, radius, FilterOf(layerMask, triggers))) {
        // Shapes that resolve to no collider are dropped, so the list can be shorter than the
        // server's and holds no null pointers.
        if (Collider* c = PhysicsSystem::ColliderOfKey(server->GetShapeUserKey(shape))) out.push_back(c);
    }
    return out;
}

bool Physics::queriesHitTriggers() {
    return g_queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    g_queriesHitTriggers = hit;
}

}  // namespace engine
