// UpgradeObj: one upgrade button of the start screen. It shows the level ("等级 N"), the cost in
// diamonds (white when affordable, red when not), and how a tap pays: diamonds, a rewarded video
// when the diamonds do not reach and a video is ready, or a "maximum level" badge. A bouncing arrow
// invites a purchase that a tap can make. It refreshes when shown and on refreshUpgrade; while the
// player cannot pay it looks again every 10 s of real time. Depends on UpgradeManager, CoinsManager,
// OrboManager (videos, floating messages), OrboGameEvent, tweens.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/motion/TweenHandle.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/meta/UpgradeType.h"

namespace drapa {

class UpgradeObj : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "UpgradeObj";
    static constexpr const char* kStateError = "状态出错";
    static constexpr const char* kNotEnough = "钻石不足!";
    static constexpr const char* kMaxLevel = "已满级!";
    static constexpr float RECHECK_SECONDS = 10.0f;
    static constexpr float ARROW_RISE = 20.0f;
    static constexpr float ARROW_SECONDS = 0.5f;

    enum class upgradeState { none = 0, canBuy = 1, videoBuy = 2, cantBuy = 3, maxLv = 4 };

    UpgradeType _Type = UpgradeType::ball;
    engine::Ref<engine::ui::Text> lvText;
    engine::Ref<engine::ui::Text> diamondCostText;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> diamondObj;
    engine::Ref<engine::GameObject> videoobj;
    engine::Ref<engine::GameObject> maxLvObj;

    int curCost = 0;
    upgradeState curState = upgradeState::none;
    engine::TweenHandle arrowAni;
    glm::vec3 defaultPos{0.0f};
    std::string adParam;
    int maxLv = 0;

    static void Reflect(engine::TypeBuilder<UpgradeObj>& b);

    void OnUpgradeClick();
    void InitUI();
    void CheckState();
    // What a refresh would show now.
    upgradeState UpdateState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuySuccess();
    void StartArrow();
    void StopArrow();
    engine::Routine RecheckLoop();

    engine::ListenerId refreshListener_ = 0;
    engine::Coroutine recheck_;
};

}  // namespace drapa
