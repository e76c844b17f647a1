// Presentation: what the player sees and touches: the window (or none, headless), the render
// server (GL or null), the render, input and UI systems, and the bridges between them: the UI's
// draw list into the frame, the window's size into Screen and the canvases, focus into the loop,
// the debug-overlay key, and screenshots. Headless runs get a scripted input source that the bot
// can drive.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class EngineLoop;
class World;
class Window;
class RenderServer;
class RenderSystem;
class InputSystem;
class ScriptedInputSource;
namespace ui {
class UISystem;
}
}  // namespace engine

namespace drapa::app {

struct PresentationOptions {
    bool headless = true;
    bool offscreenWindow = false;  // a real GL context on SDL's offscreen driver (screenshots)
};

class Presentation {
public:
    Presentation(const PresentationOptions& options, engine::World& world);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // False when a window was asked for and none could be made (logged).
    bool ok() const { return ok_; }
    void Install(engine::EngineLoop& loop);
    void Uninstall(engine::EngineLoop& loop);
    // After each frame: focus changes to the loop, the debug key, the buffer swap; a screenshot of
    // the frame just drawn when a path is given. True once the player closed the window.
    bool AfterFrame(engine::EngineLoop& loop, const std::string* screenshotPath = nullptr);

    engine::InputSystem& input() { return *input_; }
    // Headless only: the bot's finger.
    engine::ScriptedInputSource* scriptedInput() { return scripted_; }
    // A UI target (a button, a popup) lies under this screen point.
    // The main loop's measure of the frame it just finished, shown by the debug overlay next frame.
    void SetLastFrameWork(float seconds);
    bool IsPointerOverUI(glm::vec2 screen);

private:
    class UiBridge;
    bool WriteScreenshot(const std::string& path);

    bool ok_ = true;
    bool overlay_ = false;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderServer> server_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::ui::UISystem> ui_;
    std::unique_ptr<UiBridge> bridge_;
    engine::ScriptedInputSource* scripted_ = nullptr;
};

}  // namespace drapa::app
