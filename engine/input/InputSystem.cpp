// InputSystem: one pointer, because the game steers with one finger: a second finger must neither
// move nor release the first one's press. Losing focus lifts the pointer, or a press whose release
// went to another window would stay down for ever.
#include "engine/input/InputSystem.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Turns each frame's raw events into one pointer's phases plus a set of per-frame flags.
// BeginFrame collects from the source and passes the batch to Process, which clears the last
// frame's results, applies the rules in arrival order and sends pointer phases through Emit. The
// pressed state, its source and its finger carry over between frames, so a drag can span many of
// them. The newest instance registers itself as the main one.
InputSystem* gMain = nullptr;
}

InputSystem::InputSystem(std::unique_ptr<InputSource> source, float dotsPerInch)
    : inputSource_(std::move(source)), dotsPerInch_(96.0f) {
    // The member already holds 96 here, so a refused argument leaves a usable value to divide by.
    SetDotsPerInch(dotsPerInch);
    gMain = this;
}

InputSystem::~InputSystem() {
    // Destroying an older instance must not unregister a newer one.
    if (gMain == this) gMain = nullptr;
}

InputSystem* InputSystem::GetMain() {
    return gMain;
}

void InputSystem::SetDotsPerInch(float dpi) {
    // The negated comparison is also true for NaN, which a plain dpi <= 0 test would let through.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        Log::Warning("InputSystem: dots per inch must be positive; keeping " + std::to_string(dotsPerInch_));
        return;
    }
    dotsPerInch_ = dpi;
}

// Resets only what describes a single frame. Press, focus, position, drawable size and the quit
// request persist.
void InputSystem::ClearFrame() {
    events_.clear();
    downThisFrame_ = upThisFrame_ = false;
    back_ = debugToggle_ = connectionToggle_ = false;
    focusLost_ = focusGained_ = false;
    resized_ = false;
}

void InputSystem::BeginFrame(float) {
    raw_.clear();
    if (inputSource_) inputSource_->Collect(raw_);
    Process(raw_);
}

// Callers set source_ before a Down, because the event copies it. At 96 dots per inch, x = 192 is
// recorded as 2 inches.
void InputSystem::Emit(PointerPhase phase, glm::vec2 position) {
    position_ = position;
    PointerEvent e;
    e.phase = phase;
    e.source = source_;
    e.position = position;
    e.inches = position / dotsPerInch_;
    events_.push_back(e);
    if (phase == PointerPhase::Down) {
        pressed_ = true;
        downThisFrame_ = true;
    } else if (phase == PointerPhase::Up) {
        pressed_ = false;
        upThisFrame_ = true;
    }
}

void InputSystem::Process(const std::vector<RawInputEvent>& events) {
    ClearFrame();
    for (const RawInputEvent& e : events) {
        switch (e.kind) {
            case RawInputKind::MouseDown:
                // A press is already held, by mouse or finger, so this one is dropped and source_
                // keeps naming the holder.
                if (pressed_) break;
                source_ = PointerSource::Mouse;
                Emit(PointerPhase::Down, e.position);
                break;
            case RawInputKind::MouseMove:
                if (pressed_ && source_ == PointerSource::Mouse)
                    Emit(PointerPhase::Move, e.position);
                else if (!pressed_)
                    position_ = e.position;  // hover keeps the position current, as a mouse does
                break;
            case RawInputKind::MouseUp:
                if (pressed_ && source_ == PointerSource::Mouse) Emit(PointerPhase::Up, e.position);
                break;
            case RawInputKind::TouchDown:
                if (pressed_) break;
                source_ = PointerSource::Touch;
                finger_ = e.finger;
                Emit(PointerPhase::Down, e.position);
                break;
            case RawInputKind::TouchMove:
                // Both source and finger must match: if finger 1 is down, moves and lifts of
                // finger 2 change nothing.
                if (pressed_ && source_ == PointerSource::Touch && e.finger == finger_)
                    Emit(PointerPhase::Move, e.position);
                break;
            case RawInputKind::TouchUp:
                if (pressed_ && source_ == PointerSource::Touch && e.finger == finger_)
                    Emit(PointerPhase::Up, e.position);
                break;
            case RawInputKind::Back:
                back_ = true;
                break;
            case RawInputKind::DebugToggle:
                debugToggle_ = true;
                break;
            case RawInputKind::ConnectionToggle:
                connectionToggle_ = true;
                break;
            case RawInputKind::FocusLost:
                // The event's own position is not used; the lift happens where the pointer was
                // last seen. A real release arriving later finds nothing pressed and is ignored.
                if (pressed_) Emit(PointerPhase::Up, position_);
                // Flagged only on a real change, so repeated focus events do not report a second
                // loss.
                if (hasFocus_) focusLost_ = true;
                hasFocus_ = false;
                break;
            case RawInputKind::FocusGained:
                if (!hasFocus_) focusGained_ = true;
                hasFocus_ = true;
                break;
            case RawInputKind::Quit:
                quit_ = true;
                break;
            case RawInputKind::Resize:
                resized_ = true;
                drawableSize_ = e.position;
                break;
        }
    }
}

}  // namespace engine
