// GenerationTypes: makes the generation, level-assembly, A/B and level-controller component types
// known to content files by name.
#pragma once

namespace drapa {
void RegisterGenerationTypes();
}
