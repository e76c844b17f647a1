// PhysicsTypes: the registration list of the physics components.
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    RegisterType<Rigidbody>();
    RegisterType<SphereCollider>();
    RegisterType<BoxCollider>();
    RegisterType<CapsuleCollider>();
    RegisterType<MeshCollider>();
}

}  // namespace engine
