// SdlInputSource: pumps SDL's event queue and turns mouse, touch, key, window and app events into
// raw input events in drawable pixels (origin bottom-left). Touches also arrive from SDL as fake mouse
// events; those are dropped so a finger is not seen twice. No SDL type in this header.
// Depends on InputSource and SDL2 (in the .cpp).
#pragma once

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

namespace engine {

class SdlInputSource final : public InputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Collect(std::vector<RawInputEvent>& out) override;

    // Used when an event names no window SDL knows (headless, synthetic events): window points and
    // drawable pixels are taken as equal to this size.
    void SetFallbackScreenSize(glm::ivec2 size) { fallbackSize_ = size; }

private:
    glm::ivec2 fallbackSize_{540, 960};
    bool eventsStarted_ = false;
};

}  // namespace engine
