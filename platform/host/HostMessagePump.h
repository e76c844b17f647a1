// HostMessagePump: the frame system that hands the host's queued messages to the game at the start
// of every frame, before anything else of the frame runs. Install it after the host's own frame
// system (DesktopHost), so a report the host makes this frame is heard this frame.
// Depends on HostApplication, engine/runtime/FrameSystem.
#pragma once

#include "engine/runtime/FrameSystem.h"
#include "platform/host/HostApplication.h"

namespace drapa::host {

class HostMessagePump final : public engine::FrameSystem {
public:
    void BeginFrame(float) override { HostMessages::Deliver(); }
};

}  // namespace drapa::host
