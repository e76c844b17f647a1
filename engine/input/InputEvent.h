// InputEvent: the raw input an input source reports, before the input system applies its rules
// (first touch wins, pointer phases). Positions are drawable pixels with the origin at the
// bottom-left and y up, the convention screen points use everywhere in the game. Plain data.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

enum class RawInputKind {
    MouseDown,  // left button
    MouseMove,
    MouseUp,
    TouchDown,
    TouchMove,
    TouchUp,
    Back,         // Escape, or the phone's back key
    DebugToggle,  // F3: the debug overlay
    FocusLost,    // also the app going to the background on a phone
    FocusGained,
    Quit,
    Resize,  // position holds the new drawable size
    ConnectionToggle,  // F8: the desktop's simulated internet connection
};

struct RawInputEvent {
    RawInputKind kind = RawInputKind::MouseMove;
    glm::vec2 position{0.0f};
    int64_t finger = 0;  // touch events only
};

}  // namespace engine
