// PimPanel: the open / close state machine and its animation.
#include "engine/ui/PimPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/Ease.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// Runs a panel through its four states. Open and Close switch state_ and call the hooks, Update
// moves openness_ between 0 and 1, and FinishOpen and FinishClose settle the two ends.
// ApplyVisuals derives alpha and scale from state_ and openness_, so both must be set before it is
// called. A hook may reverse the panel, which is why state_ is read again after hooks run.
void PimPanel::Reflect(TypeBuilder<PimPanel>& b) {
    b.Field("sortingOrder", &PimPanel::sortingOrder)
        .Field("animation", &PimPanel::animation)
        .Field("openDuration", &PimPanel::openDuration)
        .Field("closeDuration", &PimPanel::closeDuration)
        .Field("openScaleFrom", &PimPanel::openScaleFrom)
        .Field("closeScaleTo", &PimPanel::closeScaleTo);
}

void PimPanel::Init() {
    if (initialized_) return;
    // Set before OnInit, so a hook that calls Open does not initialise a second time.
    initialized_ = true;
    GameObject* go = gameObject();
    CanvasGroup* g = go->GetComponent<CanvasGroup>();
    if (!g) g = go->AddComponent<CanvasGroup>();
    group_ = g;
    // The authored values are captured once, before any animation writes to them. Reading them
    // later could take a half-faded alpha or a shrunken scale as the base.
    baseAlpha_ = g->alpha;
    baseBlocks_ = g->blocksRaycasts;
    baseScale_ = go->transform()->localScale();
    Canvas* canvas = go->GetComponent<Canvas>();
    if (!canvas) canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = true;
    OnInit();
}

// A panel activated through Open has already left Closed, so this does not open it twice.
void PimPanel::Start() {
    // Authored active: this panel is open when its scene starts.
    if (state_ == PanelState::Closed) Open();
}

void PimPanel::Open() {
    Init();
    // Deactivated from outside (a parent hiding its screens): whatever state it had, it is closed.
    if (!gameObject()->activeSelf() && state_ != PanelState::Closed) {
        // Without this reset IsOpen could still hold and Open would return with the object hidden.
        // Clearing openness_ makes the animation play from its beginning.
        state_ = PanelState::Closed;
        openness_ = 0.0f;
    }
    if (IsOpen()) return;
    // openness_ is left alone, so a panel caught closing at 0.6 opens onwards from 0.6.
    state_ = PanelState::Opening;
    if (CanvasGroup* g = group_.Get()) g->blocksRaycasts = baseBlocks_;
    // Applied before activation, so the object does not appear with the look of its previous
    // state.
    ApplyVisuals();
    gameObject()->SetActive(true);
    OnOpen();
    if (state_ != PanelState::Opening) return;  // OnOpen closed it again
    if (animation == PanelAnimation::None || openDuration <= 0.0f) FinishOpen();
}

void PimPanel::Close() {
    if (!IsOpen()) return;
    if (!gameObject()->activeSelf()) {
        // Hidden from outside: nothing to animate.
        state_ = PanelState::Closing;
        OnClose();
        if (state_ == PanelState::Closing) FinishClose();
        return;
    }
    state_ = PanelState::Closing;
    if (CanvasGroup* g = group_.Get()) g->blocksRaycasts = false;
    OnClose();
    if (state_ != PanelState::Closing) return;  // OnClose opened it again
    if (animation == PanelAnimation::None || closeDuration <= 0.0f) FinishClose();
}

void PimPanel::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void PimPanel::OpenImmediately() {
    Open();
    // If the panel was already opening, Open returned early and this still completes it. On a
    // fully open panel nothing happens, so OnOpenEnd is not repeated.
    if (state_ == PanelState::Opening) FinishOpen();
}

void PimPanel::CloseImmediately() {
    Close();
    if (state_ == PanelState::Closing) FinishClose();
}

void PimPanel::FinishOpen() {
    openness_ = 1.0f;
    state_ = PanelState::Open;
    ApplyVisuals();
    OnOpenEnd();
}

void PimPanel::FinishClose() {
    openness_ = 0.0f;
    state_ = PanelState::Closed;
    ApplyVisuals();
    OnCloseEnd();
    // OnCloseEnd may have opened it again.
    if (state_ == PanelState::Closed) gameObject()->SetActive(false);
}

void PimPanel::Update() {
    // Frame times summed in floats fall a hair short of the duration; that hair is not a frame.
    constexpr float kDone = 1e-4f;
    const float dt = Time::unscaledDeltaTime();
    if (state_ == PanelState::Opening) {
        // With a duration of 0.2 and frames of 0.05, each step adds 0.25 and the opening takes
        // four frames. The lower bound on the divisor covers a duration set to 0 in mid-animation.
        openness_ = std::min(1.0f, openness_ + dt / std::max(openDuration, 1e-4f));
        ApplyVisuals();
        if (openness_ >= 1.0f - kDone) FinishOpen();
    } else if (state_ == PanelState::Closing) {
        openness_ = std::max(0.0f, openness_ - dt / std::max(closeDuration, 1e-4f));
        ApplyVisuals();
        if (openness_ <= kDone) FinishClose();
    }
    // Checked afresh because FinishOpen may have run a hook that closed the panel in this same
    // frame.
    if (IsOpen()) PanelUpdate();
}

void PimPanel::ApplyVisuals() {
    const bool opening = state_ == PanelState::Opening || state_ == PanelState::Open;
    float alpha = 1.0f, scale = 1.0f;
    if (animation != PanelAnimation::None) {
        if (opening) {
            // OutBack rises above 1 before it settles, which suits the scale; alpha uses OutQuad,
            // which stays within 0 to 1.
            alpha = EvaluateEase(Ease::OutQuad, openness_);
            scale = openScaleFrom + (1.0f - openScaleFrom) * EvaluateEase(Ease::OutBack, openness_);
        } else {
            const float u = 1.0f - openness_;
            // Halfway through closing, u is 0.5 and InQuad gives 0.25, so alpha is 0.75 and, with
            // closeScaleTo 0.95, scale is 0.9875.
            alpha = 1.0f - EvaluateEase(Ease::InQuad, u);
            scale = 1.0f + (closeScaleTo - 1.0f) * EvaluateEase(Ease::InQuad, u);
        }
        if (state_ == PanelState::Closed) alpha = 0.0f;
    }
    if (CanvasGroup* g = group_.Get()) g->alpha = baseAlpha_ * alpha;
    const float s = animation == PanelAnimation::FadeScale ? scale : 1.0f;
    // Multiplying the captured scale keeps the authored size and stops the factor from compounding
    // frame after frame.
    gameObject()->transform()->SetLocalScale(baseScale_ * s);
}

}  // namespace engine::ui
