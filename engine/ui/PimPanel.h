// PimPanel: the base of every screen. A panel opens, is open, closes and is closed; the kit calls
// its hooks: OnInit once (before the first opening), OnOpen when opening starts, OnOpenEnd when
// fully open, OnClose when closing starts, OnCloseEnd when closed (then its object goes inactive),
// and PanelUpdate every frame while opening or open. Pointer down and up anywhere on the panel that
// no closer handler takes reach OnPointerDown / OnPointerUp.
//
// Layers: each panel draws on its own sorting order (a nested canvas), so the currency bar stays
// above the screens whatever was opened last. Animations run in real time, so they play at time
// scale 0: opening fades in over 0.2 s while the scale settles from 0.9 with a slight overshoot;
// closing fades out over 0.15 s while shrinking to 0.95, and stops blocking the pointer at once so
// taps reach what is under it. An Open during a close (or a Close during an opening) turns back from
// where the animation is.
//
// A panel active when its scene starts opens itself. Derived panels declare their own kTypeName and
// Reflect with b.Base<PimPanel>(); they use the hooks instead of Start and Update, which the kit
// keeps. Depends on Behaviour, Canvas, CanvasGroup, EventHandlers and Time.
#pragma once

#include "engine/core/Ref.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

enum class PanelState { Closed, Opening, Open, Closing };
enum class PanelAnimation { None, Fade, FadeScale };

class PimPanel : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "PimPanel";

    int sortingOrder = 0;
    PanelAnimation animation = PanelAnimation::FadeScale;
    float openDuration = 0.2f;
    float closeDuration = 0.15f;
    float openScaleFrom = 0.9f;
    float closeScaleTo = 0.95f;

    static void Reflect(TypeBuilder<PimPanel>& b);

    void Open();
    void Close();
    void Toggle();
    // Jumps to the end of the animation now (OnOpenEnd / OnCloseEnd run at once).
    void OpenImmediately();
    void CloseImmediately();

    PanelState state() const { return state_; }
    // Opening or open.
    bool IsOpen() const { return state_ == PanelState::Opening || state_ == PanelState::Open; }
    bool isInitialized() const { return initialized_; }
    // 0 closed .. 1 open: how far the animation is.
    float openness() const { return openness_; }

    // Hooks.
    virtual void OnInit() {}
    virtual void OnOpen() {}
    virtual void OnOpenEnd() {}
    virtual void OnClose() {}
    virtual void OnCloseEnd() {}
    virtual void PanelUpdate() {}
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}

    void Start() final;
    void Update() final;

private:
    void Init();
    void FinishOpen();
    void FinishClose();
    void ApplyVisuals();

    PanelState state_ = PanelState::Closed;
    bool initialized_ = false;
    float openness_ = 0.0f;
    float baseAlpha_ = 1.0f;
    bool baseBlocks_ = true;
    glm::vec3 baseScale_{1.0f};
    Ref<CanvasGroup> group_;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::PanelAnimation> {
    static constexpr bool kDefined = true;
    using A = engine::ui::PanelAnimation;
    static constexpr std::pair<A, const char*> kValues[] = {
        {A::None, "None"}, {A::Fade, "Fade"}, {A::FadeScale, "FadeScale"}};
};
