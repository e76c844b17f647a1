// MetaTypes: registration of the shop and skin components, and the hooks they install into the
// player code. Depends on the meta components.
#pragma once

namespace drapa {

void RegisterMetaTypes();

}  // namespace drapa
