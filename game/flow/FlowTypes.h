// FlowTypes: makes the game-flow component types known to content files by name.
#pragma once

namespace drapa {
void RegisterFlowTypes();
}
