// View<T>: the base of fading overlays, reached as the one T of the scene. Shown or hidden through
// a fade of its canvas group (0.3 s each way, real time so it fades over a paused game); during a
// fade it neither takes nor blocks the pointer, so it answers only once fully shown.
// Depends on SingletonMB, CanvasGroup, Time.
#pragma once

#include <string>

#include "core/SingletonMB.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace drapa {

template <class T>
class View : public SingletonMB<T> {
public:
    engine::Event<> OnHide, OnShow, OnTransitionFinished;
    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    engine::Ref<engine::ui::CanvasGroup> m_Group;

    static void Reflect(engine::TypeBuilder<View<T>>& b) {
        b.Field("m_FadeInDuration", &View<T>::m_FadeInDuration)
            .Field("m_FadeOutDuration", &View<T>::m_FadeOutDuration)
            .Field("m_Group", &View<T>::m_Group);
    }

    View() {
        for (engine::Event<>* e : {&OnHide, &OnShow, &OnTransitionFinished})
            e->Add([] {});
    }

    bool IsVisible() const { return m_Visible; }
    bool InTransition() const { return m_InTransition; }

    // The caller's file name is kept for the log only.
    virtual void Show(const std::string& callerFilePath = {}) {
        (void)callerFilePath;
        Transition(true);
        OnShow.Fire();
    }
    virtual void Hide() {
        if (m_Visible) Transition(false);
        OnHide.Fire();
    }
    // The hidden state: transparent, not interactable, not blocking.
    void Init() {
        m_Visible = false;
        m_InTransition = false;
        if (engine::ui::CanvasGroup* g = m_Group.Get()) {
            g->alpha = 0.0f;
            g->interactable = false;
            g->blocksRaycasts = false;
        }
    }

    void Awake() override { Init(); }
    void Update() override {
        if (!m_InTransition) return;
        const float t = m_Duration > 0.0f ? (engine::Time::unscaledTime() - m_StartTime) / m_Duration : 1.0f;
        engine::ui::CanvasGroup* g = m_Group.Get();
        if (t < 1.0f) {
            if (g) g->alpha = m_Visible ? t : 1.0f - t;
            return;
        }
        m_InTransition = false;
        if (g) {
            g->alpha = m_Visible ? 1.0f : 0.0f;
            g->interactable = m_Visible;
            g->blocksRaycasts = m_Visible;
        }
        OnTransitionFinished.Fire();
    }

protected:
    void Transition(bool visible) {
        m_Visible = visible;
        m_StartTime = engine::Time::unscaledTime();
        m_InTransition = true;
        m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
        if (engine::ui::CanvasGroup* g = m_Group.Get()) {
            g->interactable = false;
            g->blocksRaycasts = false;
        }
    }

    bool m_Visible = false;
    float m_StartTime = 0.0f;
    float m_Duration = 0.0f;
    bool m_InTransition = false;
};

}  // namespace drapa
