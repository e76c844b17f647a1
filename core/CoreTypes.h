// CoreTypes: makes the shared services' component types known to content files by name.
#pragma once

namespace drapa {
void RegisterCoreTypes();
}
