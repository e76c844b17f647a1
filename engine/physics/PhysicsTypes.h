// PhysicsTypes: makes the physics components known by name to prefab files. Call once at start-up
// (the app and the content checker do). Depends on every physics component header.
#pragma once

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
