// OrboExtraBallPanel: the start screen's extra-balls popup: 100 more balls for the next level for
// a rewarded video ("gift_mfzs"). The decline button shows 2 s after the popup opens.
// Depends on OrboManager, OrboGameEvent, LevelController, DrapaBehaviour.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/RoutineScheduler.h"

namespace drapa {

class OrboExtraBallPanel : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboExtraBallPanel";
    static constexpr int EXTRA_BALLS = 100;
    static constexpr float GIVE_UP_DELAY = 2.0f;

    engine::Ref<engine::GameObject> giveUpBtn;

    static void Reflect(engine::TypeBuilder<OrboExtraBallPanel>& b);

    void OnVideoClick();
    void ClosePanel();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine giveUpDelay_;
};

}  // namespace drapa
