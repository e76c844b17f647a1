// OrboLoadingScene: a loading screen that loads the main scene itself: a fill bar and the text
// "加载中..." with a percentage that rises by at most one per frame and always shows 100 before
// the main scene activates (then half a second more). Waits run on real time.
// Depends on SceneManager, engine/ui Text and Image.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace drapa {

class OrboLoadingScene : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboLoadingScene";
    static constexpr const char* kText = "加载中...";
    static constexpr int kMainScene = 1;
    static constexpr float kWaitSeconds = 0.5f;

    engine::Ref<engine::ui::Text> txt;
    engine::Ref<engine::ui::Image> fillImg;
    int currentProgress = 0;
    int targetProgress = 0;

    static void Reflect(engine::TypeBuilder<OrboLoadingScene>& b) {
        b.Field("txt", &OrboLoadingScene::txt).Field("fillImg", &OrboLoadingScene::fillImg);
    }
    void Awake() override;
    const std::shared_ptr<engine::AsyncOperation>& loadOperation() const { return load_; }

private:
    engine::Routine Load();
    engine::Routine CountUp();
    void Show();
    std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace drapa
