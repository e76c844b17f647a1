// InputSource: where the input system gets its raw events each frame: SDL's event queue in the game,
// a script in tests. Depends on InputEvent.
#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends every event that arrived since the last call, oldest first.
    virtual void Collect(std::vector<RawInputEvent>& out) = 0;
};

}  // namespace engine
