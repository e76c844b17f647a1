// OrboFreeSkinPanel: the start screen's free-skin popup: the shop's pre-selected skin, unlocked and
// worn for a rewarded video ("skin_mfzs"). A preview of the skin is built under `preView` a quarter
// second after the popup opens, on `previewStage` (the 3D stage behind the card's window, shown
// with the preview); the decline button shows 2 s after it opens. The shop answers through
// FreeSkinLink. Depends on OrboManager, FreeSkinLink, Instantiate, routines.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/ui/Text.h"

namespace drapa {

class OrboFreeSkinPanel : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboFreeSkinPanel";
    static constexpr float GIVE_UP_DELAY = 2.0f;
    static constexpr float PREVIEW_DELAY = 0.25f;

    engine::Ref<engine::Transform> preView;
    engine::Ref<engine::GameObject> giveUpBtn;
    engine::Ref<engine::GameObject> tempObj;
    engine::Ref<engine::GameObject> previewStage;  // holds preView; shown while the preview is
    engine::Ref<engine::ui::Text> skinNameText;  // the skin's name, when the shop gives one

    static void Reflect(engine::TypeBuilder<OrboFreeSkinPanel>& b);

    void OnVideoClick();
    void ClosePanel();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowPreview();
    void DestroyPreview();

    engine::Coroutine giveUpDelay_;
    engine::Coroutine preview_;
};

}  // namespace drapa
