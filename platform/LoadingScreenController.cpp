// LoadingScreenController: listening starts once the level state machine exists.
#include "platform/LoadingScreenController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelManager.h"

namespace drapa::Duvodudezed::Core {

namespace {
LevelManager* FindLevelManager() {
    // Looked up quietly: it is normal for it not to exist yet.
    return engine::FindObjectOfType<LevelManager>();
}
}  // namespace

void LoadingScreenController::Start() {
    engine::DontDestroyOnLoad(gameObject());
}

void LoadingScreenController::OnEnable() {
    // Showing the cover enables it again; the listeners are added once, not per showing.
    if (!listening_) StartCoroutine(WaitForLevelManager());
}

engine::Routine LoadingScreenController::WaitForLevelManager() {
    while (!FindLevelManager())
        co_await engine::WaitForNextFrame{};
    if (listening_) co_return;
    LevelManager* lm = FindLevelManager();
    engine::Ref<LoadingScreenController> self(this);
    onInit_ = lm->OnLevelInit.Add([self] {
        if (self) self->Show();
    });
    onGenerated_ = lm->OnLevelGenerated.Add([self] {
        if (self) self->Hide();
    });
    listening_ = true;
}

void LoadingScreenController::OnDestroy() {
    if (!listening_) return;
    if (LevelManager* lm = FindLevelManager()) {
        lm->OnLevelInit.Remove(onInit_);
        lm->OnLevelGenerated.Remove(onGenerated_);
    }
    listening_ = false;
}

void LoadingScreenController::Show() {
    gameObject()->SetActive(true);
}

void LoadingScreenController::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace drapa::Duvodudezed::Core
