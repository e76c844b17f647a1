// UISystem: the UI's frame system. At the start of the frame it routes the pointer events queued
// since the last frame (fed by the app from engine/input, or by a test) against what was drawn
// last; when the frame renders it lays out every canvas and builds the draw list, which the app
// hands to the render server as RenderFrame::ui. Register it with the EngineLoop after the input
// system and before the system that submits the frame. Depends on EventSystem, UILayout,
// UIDrawPass, FrameSystem and InputSystem.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/runtime/FrameSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDrawPass.h"

namespace engine {
class InputSystem;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;

class UISystem final : public FrameSystem {
public:
    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The live UI system, if any (the game has one).
    static UISystem* GetMain();

    // The drawable size every root canvas fills.
    void SetScreenSize(glm::vec2 pixels);
    // Pull pointer events from this input system each frame (it must run first).
    void SetInputSystem(InputSystem* input) { input_ = input; }
    // Queue one event for the next BeginFrame.
    void FeedPointer(const UIPointerEvent& event) { queued_.push_back(event); }

    void BeginFrame(float unscaledDeltaTime) override;
    void Render() override;

    // Lays out every canvas and rebuilds the draw list and pointer targets now.
    void Rebuild();
    // Off: frames build the pointer targets only and leave the draw list empty (headless runs).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool IsDrawing() const { return drawing_; }

    const DrawList2D& drawList() const { return frame_.drawList; }
    const std::vector<RaycastTarget>& targets() const { return frame_.targets; }
    EventSystem& eventSystem() { return events_; }

private:
    World& world_;
    InputSystem* input_ = nullptr;
    std::vector<UIPointerEvent> queued_;
    UIFrame frame_;
    std::vector<Canvas*> canvases_;  // the canvases being laid out, kept for its capacity
    EventSystem events_;
    UISystem* previous_ = nullptr;
    bool drawing_ = true;
};

}  // namespace engine::ui
