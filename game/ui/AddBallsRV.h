// AddBallsRV: the start screen's more-balls button: four more columns of the level's start length
// for a rewarded video ("dj_mfzs"). It shows at every level awake exactly when that video is ready,
// and hides once taken or when the extra-balls popup granted its balls. The remote switches
// (RVAtStart, RVAtStartMinGameCount) hide it only until the first level awake.
// Depends on OrboManager, OrboGameEvent, LevelManager, LevelController, DrapaBehaviour, Brask.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Text.h"

namespace drapa {

class AddBallsRV : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "AddBallsRV";
    static constexpr int RV_COLUMNS = 4;  // what RefreshWithRV adds, whatever the field says

    engine::Ref<engine::ui::Text> BallsCountText;
    int numberOfColumnsToAddOnRv = 4;
    engine::Ref<engine::GameObject> videoNotReadyPopupTemplate;
    engine::Ref<engine::GameObject> LoadingObject;

    static void Reflect(engine::TypeBuilder<AddBallsRV>& b);

    void OnClick();
    // The label for a drapa of `startLength` balls per column: "+ 40 球".
    std::string CountText(int startLength) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnLevelAwake();

    engine::Ref<engine::Component> levelManager_;
    engine::ListenerId awakeListener_ = 0;
    engine::ListenerId freeBallListener_ = 0;
};

}  // namespace drapa
