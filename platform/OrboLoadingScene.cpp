// OrboLoadingScene: the load routine and the count-up.
#include "platform/OrboLoadingScene.h"

namespace drapa {

void OrboLoadingScene::Awake() {
    currentProgress = targetProgress = 0;
    Show();
    StartCoroutine(Load());
}

void OrboLoadingScene::Show() {
    if (engine::ui::Text* t = txt.Get()) t->text = std::string(kText) + std::to_string(currentProgress) + "%";
    if (engine::ui::Image* f = fillImg.Get()) f->fillAmount = float(currentProgress) / 100.0f;
}

engine::Routine OrboLoadingScene::Load() {
    co_await engine::WaitForSecondsRealtime{kWaitSeconds};
    load_ = engine::SceneManager::LoadSceneAsync(kMainScene);
    load_->allowSceneActivation = false;
    while (true) {
        if (load_->progress() < 0.9f) {
            targetProgress = int(load_->progress() * 100.0f);
            co_await CountUp();
            // A load that has not moved still waits a frame before looking again.
            co_await engine::WaitForNextFrame{};
            continue;
        }
        targetProgress = 100;
        co_await CountUp();
        co_await engine::WaitForSecondsRealtime{kWaitSeconds};
        load_->allowSceneActivation = true;
        co_return;
    }
}

engine::Routine OrboLoadingScene::CountUp() {
    while (currentProgress < targetProgress) {
        ++currentProgress;
        Show();
        // The next frame, not this frame's end: a count-up begun during a frame's updates would
        // otherwise step twice in that frame.
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace drapa
