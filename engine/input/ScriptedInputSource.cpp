// ScriptedInputSource: frames are explicit, so a test says exactly which frame sees which event.
#include "engine/input/ScriptedInputSource.h"

namespace engine {

// Builds a queue of frames, each a list of raw events, and hands out one frame per Collect. Add
// opens a frame when none is open, the short helpers all go through it and return the source for
// chaining, and EndFrame closes the frame.
ScriptedInputSource& ScriptedInputSource::Add(const RawInputEvent& event) {
    if (!open_) {
        frames_.emplace_back();
        open_ = true;
    }
    frames_.back().push_back(event);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(glm::vec2 p) {
    return Add({RawInputKind::MouseDown, p, 0});
}
ScriptedInputSource& ScriptedInputSource::Move(glm::vec2 p) {
    return Add({RawInputKind::MouseMove, p, 0});
}
ScriptedInputSource& ScriptedInputSource::Release(glm::vec2 p) {
    return Add({RawInputKind::MouseUp, p, 0});
}
ScriptedInputSource& ScriptedInputSource::Touch(RawInputKind kind, int64_t finger, glm::vec2 p) {
    return Add({kind, p, finger});
}
ScriptedInputSource& ScriptedInputSource::Back() {
    return Add({RawInputKind::Back, {}, 0});
}
ScriptedInputSource& ScriptedInputSource::Focus(bool gained) {
    return Add({gained ? RawInputKind::FocusGained : RawInputKind::FocusLost, {}, 0});
}
ScriptedInputSource& ScriptedInputSource::Quit() {
    return Add({RawInputKind::Quit, {}, 0});
}

ScriptedInputSource& ScriptedInputSource::EndFrame() {
    // With no frame open this queues an empty one, so Press, EndFrame, EndFrame, Release plays as
    // a press, an idle frame and a release.
    if (!open_) frames_.emplace_back();
    open_ = false;
    return *this;
}

void ScriptedInputSource::Collect(std::vector<RawInputEvent>& out) {
    if (frames_.empty()) return;
    // The last frame may be collected without an EndFrame. It is marked closed before the pop, or
    // the next Add would call back() on an empty queue.
    if (frames_.size() == 1 && open_) open_ = false;
    for (const RawInputEvent& e : frames_.front())
        out.push_back(e);
    frames_.pop_front();
}

}  // namespace engine
