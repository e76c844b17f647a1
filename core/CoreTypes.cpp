// CoreTypes: registration of the shared services' components.
#include "core/CoreTypes.h"

#include "core/SimplePoolContainersManager.h"
#include "engine/core/Reflection.h"

namespace drapa {

void RegisterCoreTypes() { engine::RegisterType<SimplePoolContainersManager>(); }

}  // namespace drapa
