// UpgradeObj: states, refresh, purchase by diamonds or video, the arrow and the re-check loop.
#include "game/meta/UpgradeObj.h"

#include "engine/core/Log.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/UpgradeManager.h"
#include "platform/OrboGameEvent.h"
#include "platform/OrboManager.h"

namespace drapa {

namespace {
// Draws one upgrade button and turns a tap into a purchase. InitUI reads the level, cost, video
// position and maximum for _Type, lets UpdateState choose a state and shows the matching parts.
// OnUpgradeClick acts on that stored state, and a completed purchase fires refreshUpgrade, which
// sends the listening buttons back through InitUI. While the player cannot buy, RecheckLoop polls
// for a change.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void UpgradeObj::Reflect(engine::TypeBuilder<UpgradeObj>& b) {
    b.Field("_Type", &UpgradeObj::_Type)
        .Field("lvText", &UpgradeObj::lvText)
        .Field("diamondCostText", &UpgradeObj::diamondCostText)
        .Field("arrow", &UpgradeObj::arrow)
        .Field("diamondObj", &UpgradeObj::diamondObj)
        .Field("videoobj", &UpgradeObj::videoobj)
        .Field("maxLvObj", &UpgradeObj::maxLvObj)
        .Message("OnUpgradeClick", &UpgradeObj::OnUpgradeClick);
}

void UpgradeObj::Awake() {
    // Remembers the arrow's resting place once, before any tween moves it; StartArrow measures
    // each bounce from here. A UI arrow is placed by its anchored position, another by its local
    // position.
    if (engine::GameObject* a = arrow.Get()) {
        if (auto* rt = a->GetComponent<engine::ui::RectTransform>()) {
            defaultPos = glm::vec3(rt->anchoredPosition, 0.0f);
        } else {
            defaultPos = a->transform()->localPosition();
        }
    }
}

void UpgradeObj::OnEnable() {
    engine::Ref<UpgradeObj> self(this);
    refreshListener_ = OrboGameEvent::refreshUpgrade.Add(
        [self] {
            if (UpgradeObj* o = self.Get()) o->InitUI();
        },
        [self] { return bool(self); });
    InitUI();
}

void UpgradeObj::OnDisable() {
    if (refreshListener_) OrboGameEvent::refreshUpgrade.Remove(refreshListener_);
    refreshListener_ = 0;
    if (recheck_) StopCoroutine(recheck_);
    recheck_ = {};
    StopArrow();
}

void UpgradeObj::OnDestroy() {
    StopArrow();
}

// The order of the tests is the priority: maximum level, then diamonds, then a video, so a video
// is offered only to a player who cannot pay. It compares against maxLv, curCost and adParam,
// which InitUI must have filled first.
UpgradeObj::upgradeState UpgradeObj::UpdateState() const {
    UpgradeManager* manager = UpgradeManager::Instance();
    const int level = manager ? manager->GetCurLv(_Type) : 0;
    if (level >= maxLv) return upgradeState::maxLv;
    CoinsManager* wallet = CoinsManager::Instance();
    if (wallet && wallet->Diamonds() >= curCost) return upgradeState::canBuy;
    if (!adParam.empty() && OrboManager::IsADReady(adParam, true)) return upgradeState::videoBuy;
    return upgradeState::cantBuy;
}

void UpgradeObj::InitUI() {
    UpgradeManager* manager = UpgradeManager::Instance();
    const int level = manager ? manager->GetCurLv(_Type) : 0;
    if (engine::ui::Text* t = lvText.Get()) t->SetText("等级 " + std::to_string(level));
    // Cost, video position and maximum are set before UpdateState below, which would otherwise
    // judge by the values of the previous level.
    curCost = manager ? manager->GetCurLvCost(_Type) : 0;
    adParam = UpgradeManager::VideoPosition(_Type);
    maxLv = UpgradeManager::GetMaxLv(_Type);
    engine::ui::Text* cost = diamondCostText.Get();
    if (cost) cost->SetText(std::to_string(curCost));
    curState = manager ? UpdateState() : upgradeState::none;
    // The old loop and arrow tween end before the new state is drawn, so repeated refreshes do not
    // stack them; the states that need one start it afresh.
    if (recheck_) StopCoroutine(recheck_);
    recheck_ = {};
    StopArrow();
    switch (curState) {
        case upgradeState::canBuy:
            if (cost) cost->color = engine::Color::White();
            SetShown(diamondObj, true);
            SetShown(videoobj, false);
            SetShown(maxLvObj, false);
            SetShown(arrow, true);
            StartArrow();
            break;
        case upgradeState::videoBuy:
            SetShown(diamondObj, false);
            SetShown(videoobj, true);
            SetShown(maxLvObj, false);
            SetShown(arrow, true);
            StartArrow();
            break;
        case upgradeState::cantBuy:
            if (cost) cost->color = engine::Color{1.0f, 0.23f, 0.23f, 1.0f};
            SetShown(diamondObj, true);
            SetShown(videoobj, false);
            SetShown(maxLvObj, false);
            SetShown(arrow, false);
            // Only this state polls: diamonds may arrive or a video may become ready without a
            // refresh event.
            if (gameObject()->activeInHierarchy()) recheck_ = StartCoroutine(RecheckLoop());
            break;
        case upgradeState::maxLv:
            SetShown(diamondObj, false);
            SetShown(videoobj, false);
            SetShown(maxLvObj, true);
            SetShown(arrow, false);
            break;
        case upgradeState::none:
            break;
    }
}

void UpgradeObj::CheckState() {
    if (UpdateState() != curState) InitUI();
}

engine::Routine UpgradeObj::RecheckLoop() {
    for (;;) {
        // Waits in real time, so the check goes on while game time is slowed or stopped.
        co_await engine::WaitForSecondsRealtime{RECHECK_SECONDS};
        // InitUI stops this loop (and starts a fresh one if the player still cannot pay).
        if (UpdateState() != curState) {
            InitUI();
            co_return;
        }
    }
}

void UpgradeObj::OnUpgradeClick() {
    switch (curState) {
        case upgradeState::none:
            engine::Log::Error(kStateError);
            break;
        case upgradeState::canBuy:
            // BuyWithDiamonds calls the lambda before it returns and does not keep it, so
            // capturing this is enough here, unlike in the video case. On a refusal BuySuccess
            // does not run and the button stays as drawn.
            if (UpgradeManager* manager = UpgradeManager::Instance())
                manager->BuyWithDiamonds(_Type, curCost, [this] { BuySuccess(); });
            break;
        case upgradeState::videoBuy: {
            // The video was watched even if this button is gone by the time it reports.
            const UpgradeType type = _Type;
            OrboManager::ShowRewardVideo(adParam, [type](bool ok) {
                if (!ok) return;
                if (UpgradeManager* manager = UpgradeManager::Instance()) manager->AddLv(type, 1);
                // The refresh goes through the event rather than this button, so whichever buttons
                // are enabled by then redraw with the new level.
                OrboGameEvent::refreshUpgrade.Fire();
            });
            break;
        }
        case upgradeState::cantBuy:
            OrboManager::ShowFloatText(kNotEnough);
            break;
        case upgradeState::maxLv:
            OrboManager::ShowFloatText(kMaxLevel);
            break;
    }
}

// Runs after the diamonds are spent and while the purchase promise still stands. The level is
// raised before the event fires, so InitUI reads the new one: buying at offline level 2 takes 300
// and the button then shows level 3 at 500.
void UpgradeObj::BuySuccess() {
    if (UpgradeManager* manager = UpgradeManager::Instance()) manager->AddLv(_Type, 1);
    OrboGameEvent::refreshUpgrade.Fire();
}

void UpgradeObj::StartArrow() {
    engine::GameObject* a = arrow.Get();
    engine::TweenSystem* tweens = engine::TweenSystem::Current();
    if (!a || !tweens) return;
    engine::Ref<engine::GameObject> target(a);
    const glm::vec3 from = defaultPos;
    auto* rt = a->GetComponent<engine::ui::RectTransform>();
    engine::Ref<engine::ui::RectTransform> rect(rt);
    // Holds Refs rather than pointers, since the tween calls it for as long as it runs. It changes
    // only y, in the same coordinates that Awake used for defaultPos.
    auto place = [target, rect](float y) {
        if (engine::ui::RectTransform* r = rect.Get()) {
            r->anchoredPosition.y = y;
        } else if (engine::GameObject* o = target.Get()) {
            glm::vec3 p = o->transform()->localPosition();
            p.y = y;
            o->transform()->SetLocalPosition(p);
        }
    };
    // A tween killed mid-rise leaves the arrow raised, so it goes back to rest first.
    place(from.y);
    // Runs from the resting height up by ARROW_RISE and back, without end, until StopArrow kills
    // it or the arrow object is gone.
    arrowAni = engine::TweenFromTo<float>(tweens->runner(), from.y, from.y + ARROW_RISE, place, ARROW_SECONDS)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetTarget(this, [target] { return bool(target); });
}

void UpgradeObj::StopArrow() {
    // The handle is consulted only while a tween system exists, since OnDisable and OnDestroy may
    // run after it has gone. Clearing the handle makes a second call harmless.
    if (engine::TweenSystem::Current() && arrowAni.IsActive()) arrowAni.Kill();
    arrowAni = {};
}

}  // namespace drapa
