// UISystem: frame plumbing.
#include "engine/ui/UISystem.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UILayout.h"

namespace engine::ui {

namespace {
// Runs the UI's two halves of a frame: BeginFrame turns input into UI events and processes them,
// and Render lays out canvases and rebuilds the draw list and targets. Events are therefore
// hit-tested against the targets of the last rebuild. The newest system is the main one, and
// destroying it restores the one before.
UISystem* g_main = nullptr;
}

UISystem::UISystem(World& world) : world_(world), previous_(g_main) {
    g_main = this;
    // The event code keeps this address; the vector is refilled in place on each rebuild.
    events_.SetTargets(&frame_.targets);
}

UISystem::~UISystem() {
    if (g_main == this) g_main = previous_;
}

UISystem* UISystem::GetMain() {
    return g_main;
}

void UISystem::SetScreenSize(glm::vec2 pixels) {
    Canvas::SetScreenSize(pixels);
}

void UISystem::BeginFrame(float) {
    events_.BeginFrame();
    if (input_) {
        if (input_->WasResized()) SetScreenSize(input_->GetDrawableSize());
        for (const PointerEvent& e : input_->GetPointerEvents()) {
            UIPointerEvent ui;
            ui.action = e.phase == PointerPhase::Down ? PointerAction::Down
                        : e.phase == PointerPhase::Up ? PointerAction::Up
                                                      : PointerAction::Move;
            ui.position = e.position;
            queued_.push_back(ui);
        }
        if (input_->WasFocusLost()) events_.CancelAll();
    }
    // Handlers may queue more (a test replaying a gesture); take the batch first.
    std::vector<UIPointerEvent> batch;
    batch.swap(queued_);
    for (const UIPointerEvent& e : batch)
        events_.Process(e);
}

void UISystem::Render() {
    Rebuild();
}

void UISystem::Rebuild() {
    // A copy: laying out may enable or disable canvases. Taken out of the member while in use, so
    // the buffer is reused from frame to frame and a nested rebuild gets a fresh one.
    std::vector<Canvas*> canvases = std::move(canvases_);
    canvases.assign(Canvas::EnabledCanvases().begin(), Canvas::EnabledCanvases().end());
    const bool holdHidden = !AnyLiveGroupIgnoresParents();
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) LayOutCanvas(*c, holdHidden);
    canvases_ = std::move(canvases);
    BuildUIFrame(world_, frame_, drawing_);
}

}  // namespace engine::ui
