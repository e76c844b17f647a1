// GameTypes: makes every component type of the engine and the game known to content files by name.
// The executable and the content checker call it before loading anything.
#pragma once

namespace drapa::app {
void RegisterAllTypes();
}
