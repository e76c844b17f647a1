// InputSystem: the frame's input, read by the game: one pointer from the mouse or the first touch
// (later fingers are ignored until it lifts), its phases this frame, its position in pixels (origin
// bottom-left, y up) and in inches, the back key, focus changes and the quit request. A FrameSystem:
// the loop calls BeginFrame first thing, which collects from the source. Depends on InputSource and
// engine/runtime/FrameSystem.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };
enum class PointerSource { Mouse, Touch };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    PointerSource source = PointerSource::Mouse;
    glm::vec2 position{0.0f};  // pixels
    glm::vec2 inches{0.0f};
};

class InputSystem final : public FrameSystem {
public:
    explicit InputSystem(std::unique_ptr<InputSource> source, float dotsPerInch = 96.0f);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The most recently made input system still alive (the game's), or null.
    static InputSystem* GetMain();

    void BeginFrame(float unscaledDeltaTime) override;
    // Runs the rules on a batch of events, as BeginFrame does with the source's.
    void Process(const std::vector<RawInputEvent>& events);

    // Pointer.
    bool IsPointerPressed() const { return pressed_; }
    bool WasPointerDownThisFrame() const { return downThisFrame_; }
    bool WasPointerUpThisFrame() const { return upThisFrame_; }
    glm::vec2 GetPointerPosition() const { return position_; }
    glm::vec2 GetPointerPositionInches() const { return position_ / dotsPerInch_; }
    PointerSource GetPointerSource() const { return source_; }
    // This frame's pointer phases in order (a quick tap gives Down and Up in one frame).
    const std::vector<PointerEvent>& GetPointerEvents() const { return events_; }

    // Keys and the application.
    bool WasBackPressed() const { return back_; }
    bool WasDebugTogglePressed() const { return debugToggle_; }
    bool WasConnectionTogglePressed() const { return connectionToggle_; }
    bool WasFocusLost() const { return focusLost_; }
    bool WasFocusGained() const { return focusGained_; }
    bool HasFocus() const { return hasFocus_; }
    // Stays set once asked for.
    bool IsQuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Screen.
    float GetDotsPerInch() const { return dotsPerInch_; }
    // Values at or below zero are refused (the division by it would blow up).
    void SetDotsPerInch(float dpi);
    bool WasResized() const { return resized_; }
    glm::vec2 GetDrawableSize() const { return drawableSize_; }
    void SetDrawableSize(glm::vec2 size) { drawableSize_ = size; }

    InputSource& GetSource() { return *inputSource_; }

private:
    void Emit(PointerPhase phase, glm::vec2 position);
    void ClearFrame();

    std::unique_ptr<InputSource> inputSource_;
    std::vector<RawInputEvent> raw_;
    std::vector<PointerEvent> events_;
    float dotsPerInch_;
    glm::vec2 position_{0.0f};
    glm::vec2 drawableSize_{540.0f, 960.0f};
    PointerSource source_ = PointerSource::Mouse;
    int64_t finger_ = 0;
    bool pressed_ = false;
    bool downThisFrame_ = false, upThisFrame_ = false;
    bool back_ = false, debugToggle_ = false, connectionToggle_ = false;
    bool focusLost_ = false, focusGained_ = false, hasFocus_ = true;
    bool quit_ = false, resized_ = false;
};

}  // namespace engine
