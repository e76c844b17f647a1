// Presentation: window, renderer, input and UI wiring.
#include "app/Presentation.h"

#include "app/ExitStatus.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Image.h"
#include "engine/render/RenderServer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EngineLoop.h"
#include "engine/ui/UISystem.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/RoadShadowGround.h"

namespace drapa::app {

// Copies the UI's draw list into the frame the renderer is about to draw, with the live ball count
// for the debug overlay; registered between the UI system and the render system.
class Presentation::UiBridge final : public engine::FrameSystem {
public:
    // Both references stay valid because Presentation declares the bridge last and so destroys it
    // first.
    UiBridge(engine::ui::UISystem& ui, engine::RenderSystem& render) : ui_(ui), render_(render) {}
    void Render() override {
        render_.GetUiList().Append(ui_.drawList());
        const DrapaBehaviour* drapa = DrapaBehaviour::Current();
        // Without a current drapa the count is set to 0, so the overlay does not keep the last
        // one's number.
        render_.SetBallCount(drapa ? drapa->GetBallsCount() : 0);
    }

private:
    engine::ui::UISystem& ui_;
    engine::RenderSystem& render_;
};

// Builds from the bottom up: window and input source, render server, render system, UI, bridge.
// When no window opens it returns early with every later pointer still null, so check ok() before
// calling input(), which dereferences without a test.
Presentation::Presentation(const PresentationOptions& options, engine::World& world) {
    if (!options.headless) {
        engine::WindowOptions wo;
        wo.offscreen = options.offscreenWindow;
        window_ = engine::Window::Create(wo);
        if (!window_) {
            engine::Log::Error("drapa: no window could be opened; try --headless");
            ok_ = false;
            return;
        }
        // Screen gets the window's real size and density first, because the UI set-up below reads
        // both back from it.
        const glm::ivec2 size = window_->GetDrawableSize();
        engine::Screen::SetSize(size.x, size.y);
        engine::Screen::SetDpi(window_->GetDotsPerInch());
        input_ = std::make_unique<engine::InputSystem>(std::make_unique<engine::SdlInputSource>(),
                                                       window_->GetDotsPerInch());
        input_->SetDrawableSize(glm::vec2(size));
    } else {
        auto scripted = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer is taken before the move. The input system then owns the source, so
        // scripted_ is valid only as long as input_ lives.
        scripted_ = scripted.get();
        // With no window to measure, size and density are whatever Screen already holds.
        input_ = std::make_unique<engine::InputSystem>(std::move(scripted), engine::Screen::dpi());
        input_->SetDrawableSize({float(engine::Screen::width()), float(engine::Screen::height())});
    }
    server_ = engine::CreateRenderServer(window_.get());
    render_ = std::make_unique<engine::RenderSystem>(*server_);
    // Headless, the null server would throw every frame away: only the cameras move.
    render_->SetDrawing(!options.headless);
    render_->SetShadowGround(MakeRoadShadowGround());
    ui_ = std::make_unique<engine::ui::UISystem>(world);
    ui_->SetDrawing(!options.headless);
    ui_->SetInputSystem(input_.get());
    ui_->SetScreenSize({float(engine::Screen::width()), float(engine::Screen::height())});
    // A drag starts after a tenth of an inch, whatever the screen's density.
    ui_->eventSystem().dragThreshold = 0.1f * engine::Screen::dpi();
    bridge_ = std::make_unique<UiBridge>(*ui_, *render_);
}

// Members die in reverse order of declaration: bridge, UI, input, render system, server, and the
// window last, so each goes before the things it was built on.
Presentation::~Presentation() = default;

// The order matters: input is read first, the UI reacts to it, the bridge copies the finished draw
// list, and the renderer draws it. The loop gets plain pointers, so Uninstall must run before this
// object is destroyed.
void Presentation::Install(engine::EngineLoop& loop) {
    if (!ok_) return;
    loop.AddSystem(input_.get());
    loop.AddSystem(ui_.get());
    if (render_->IsDrawing()) loop.AddSystem(bridge_.get());
    loop.AddSystem(render_.get());
}

void Presentation::Uninstall(engine::EngineLoop& loop) {
    if (!ok_) return;
    loop.RemoveSystem(render_.get());
    // The same test as in Install, so the drawing flag must not change between the two calls.
    if (render_->IsDrawing()) loop.RemoveSystem(bridge_.get());
    loop.RemoveSystem(ui_.get());
    loop.RemoveSystem(input_.get());
}

// A failed set-up returns true, which ends the run as a closed window would. A failed screenshot
// does not change the result: it asks the application to quit with its own exit status, and the
// rest of the step still runs.
bool Presentation::AfterFrame(engine::EngineLoop& loop, const std::string* screenshotPath) {
    if (!ok_) return true;
    // Before the swap: the back buffer holds it.
    if (screenshotPath && !WriteScreenshot(*screenshotPath)) engine::Application::QuitWithStatus(kExitScreenshotFailed);
    if (input_->WasResized()) {
        const glm::vec2 size = input_->GetDrawableSize();
        engine::Screen::SetSize(int(size.x), int(size.y));
    }
    // If focus was lost and gained within one frame, the gain is applied last and the loop ends up
    // focused.
    if (input_->WasFocusLost()) loop.SetFocused(false);
    if (input_->WasFocusGained()) loop.SetFocused(true);
    if (input_->WasDebugTogglePressed()) {
        overlay_ = !overlay_;
        server_->SetDebugOverlayVisible(overlay_);
    }
    if (window_) window_->SwapBuffers();
    return input_->IsQuitRequested();
}

void Presentation::SetLastFrameWork(float seconds) {
    // render_ is null after a failed set-up, and the figure is then dropped.
    if (render_) render_->SetLastFrameWork(seconds);
}

bool Presentation::IsPointerOverUI(glm::vec2 screen) {
    return ui_ && ui_->eventSystem().IsPointerOverUI(screen);
}

bool Presentation::WriteScreenshot(const std::string& path) {
    if (!ok_) return false;
    engine::Image image = server_->ReadPixels();
    if (!engine::WritePng(path, image)) {
        engine::Log::Error("drapa: could not write the screenshot '" + path + "'");
        return false;
    }
    engine::Log::Info("drapa: screenshot written to " + path);
    return true;
}

}  // namespace drapa::app
