// ScriptedInputSource: input for tests and the bot: events queued per frame (press, move, release,
// touches, back, focus, quit) and handed over one frame at a time. Depends on InputSource.
#pragma once

#include <deque>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    // Queue into the frame being scripted (the next one collected, until EndFrame).
    ScriptedInputSource& Press(glm::vec2 pixels);
    ScriptedInputSource& Move(glm::vec2 pixels);
    ScriptedInputSource& Release(glm::vec2 pixels);
    ScriptedInputSource& Touch(RawInputKind kind, int64_t finger, glm::vec2 pixels);
    ScriptedInputSource& Back();
    ScriptedInputSource& Focus(bool gained);
    ScriptedInputSource& Quit();
    ScriptedInputSource& Add(const RawInputEvent& event);
    // Closes the frame being scripted; later calls go to the frame after it.
    ScriptedInputSource& EndFrame();

    // One scripted frame per call (an empty one when the script has run out).
    void Collect(std::vector<RawInputEvent>& out) override;
    size_t GetPendingFrames() const { return frames_.size(); }

private:
    std::deque<std::vector<RawInputEvent>> frames_;
    bool open_ = false;
};

}  // namespace engine
