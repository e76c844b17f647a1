// CoinsPanel: counters, their visibility through the level, and the flying icons.
#include "game/meta/CoinsPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/TransformTweens.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "engine/render/Camera.h"
#include "game/meta/CoinsManager.h"
#include "game/player/PlayerServices.h"

namespace drapa {

namespace {
// Where `screen` lies for an element under `parent` anchored at a single point: its anchoredPosition.
glm::vec2 AnchoredFromScreen(engine::ui::RectTransform& parent, const engine::ui::RectTransform& child,
                             glm::vec2 screen) {
    // ScreenToLocal gives a point in the parent's own space, while anchoredPosition counts from
    // the anchor. For a parent with min (-540, -960) and size (1080, 1920), anchorMin (1, 1) lies
    // at (540, 960), so the local point (500, 900) becomes (-40, -60).
    const engine::ui::Rect& pr = parent.rect();
    const glm::vec2 anchorLocal = pr.min + child.anchorMin * pr.size();
    return parent.ScreenToLocal(screen) - anchorLocal;
}

glm::vec2 ScreenCentreOf(const engine::ui::RectTransform& rt) {
    return rt.GetScreenRect().center();
}
}  // namespace

void CoinsPanel::Reflect(engine::TypeBuilder<CoinsPanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("CoinsParent", &CoinsPanel::CoinsParent)
        .Field("CoinsText", &CoinsPanel::CoinsText)
        .Field("DiamondsParent", &CoinsPanel::DiamondsParent)
        .Field("DiamondsText", &CoinsPanel::DiamondsText)
        .Field("curDiamponsParent", &CoinsPanel::curDiamponsParent)
        .Field("curDiamponsText", &CoinsPanel::curDiamponsText)
        .Field("CoinTemplate", &CoinsPanel::CoinTemplate)
        .Field("DiamondTemplate", &CoinsPanel::DiamondTemplate);
}

void CoinsPanel::OnInit() {
    // Hooks the wallet's events once, however often this runs. The flag is set only after a wallet
    // was found, so a call made without one leaves a later call free to try again.
    if (walletHooked_) return;
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet) return;
    walletHooked_ = true;
    engine::Ref<CoinsPanel> self(this);
    auto alive = [self] { return bool(self); };
    auto refresh = [self] {
        if (CoinsPanel* p = self.Get()) p->UpdateLayout();
    };
    wallet->OnCoinsChange.Add(refresh, alive);
    wallet->OnDiamondsChange.Add(refresh, alive);
}

void CoinsPanel::OnEnable() {
    // The level counter stays hidden until OnLevelStart shows it.
    Show(curDiamponsParent.Get(), false);
    Subscribe();
}

void CoinsPanel::OnDisable() {
    Unsubscribe();
}

void CoinsPanel::OnDestroy() {
    // Both tweens of a flight's movement name this panel as their target, so one call stops them
    // whichever stage they are in.
    if (engine::TweenSystem* tweens = engine::TweenSystem::Current()) tweens->runner().KillTweensOf(this);
}

void CoinsPanel::Subscribe() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // Remembers which manager was subscribed to, so Unsubscribe removes the ids from that same one
    // even if the current instance has changed.
    levels_ = lm;
    engine::Ref<CoinsPanel> self(this);
    auto alive = [self] { return bool(self); };
    startId_ = lm->OnLevelStart.Add(
        [self] {
            CoinsPanel* p = self.Get();
            if (!p) return;
            Show(p->DiamondsParent.Get(), false);
            Show(p->curDiamponsParent.Get(), true);
            // Each level counts from zero. The write also fires OnDiamondsChange, which refreshes
            // the counter just shown.
            if (CoinsManager* wallet = CoinsManager::Instance()) wallet->SetCurLvDiamonds(0);
        },
        alive);
    // Shared by win and lose: both diamond counters stay hidden until OnLevelComplete brings the
    // total back.
    auto hideBoth = [self] {
        if (CoinsPanel* p = self.Get()) {
            Show(p->DiamondsParent.Get(), false);
            Show(p->curDiamponsParent.Get(), false);
        }
    };
    winId_ = lm->OnLevelWin.Add(hideBoth, alive);
    loseId_ = lm->OnLevelLose.Add(hideBoth, alive);
    completeId_ = lm->OnLevelComplete.Add(
        [self] {
            if (CoinsPanel* p = self.Get()) {
                Show(p->DiamondsParent.Get(), true);
                Show(p->curDiamponsParent.Get(), false);
            }
        },
        alive);
}

void CoinsPanel::Unsubscribe() {
    if (LevelManager* lm = levels_.Get()) {
        lm->OnLevelStart.Remove(startId_);
        lm->OnLevelWin.Remove(winId_);
        lm->OnLevelLose.Remove(loseId_);
        lm->OnLevelComplete.Remove(completeId_);
    }
    // Cleared even when the manager is already gone, so no old id is used against a later one.
    levels_.Reset();
    startId_ = winId_ = loseId_ = completeId_ = 0;
}

void CoinsPanel::Show(engine::ui::RectTransform* counter, bool shown) {
    if (counter) counter->gameObject()->SetActive(shown);
}

void CoinsPanel::Punch(engine::ui::RectTransform* counter) {
    if (!counter) return;
    // Finishes a punch still running, so the new one starts from the resting scale. Without it,
    // icons landing close together would each punch from a half-scaled counter and could leave it
    // at the wrong size.
    engine::DOComplete(*counter->transform());
    engine::DOPunchScale(*counter->transform(), glm::vec3(0.3f), 0.5f, 10, 1.0f);
}

// Reads all three amounts afresh, because the wallet's events carry no value and the diamond event
// covers two amounts.
void CoinsPanel::UpdateLayout() {
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet) return;
    if (engine::ui::Text* t = CoinsText.Get()) t->SetText(std::to_string(wallet->Coins()));
    if (engine::ui::Text* t = DiamondsText.Get()) t->SetText(std::to_string(wallet->Diamonds()));
    if (engine::ui::Text* t = curDiamponsText.Get()) t->SetText(std::to_string(wallet->curLvDiamonds()));
}

void CoinsPanel::AddCoin(const glm::vec3& worldPosition, int amount) {
    for (int i = 0; i < amount; ++i)
        AddObjectToUI(CoinTemplate.Get(), 1, CoinsParent.Get(), worldPosition, true, true);
}

void CoinsPanel::AddDiamond(const glm::vec3& worldPosition, int amount) {
    AddObjectToUI(DiamondTemplate.Get(), amount, curDiamponsParent.Get(), worldPosition, true, false);
}

void CoinsPanel::AddCoinToUI(const glm::vec3& pos, bool vibrateOnPickup) {
    AddObjectToUI(CoinTemplate.Get(), 1, CoinsParent.Get(), pos, vibrateOnPickup, true);
}

void CoinsPanel::AddDiamondToUI(const glm::vec3& pos, int amount, bool vibrateOnPickup) {
    AddObjectToUI(DiamondTemplate.Get(), amount, curDiamponsParent.Get(), pos, vibrateOnPickup, false);
}

void CoinsPanel::AddDiamondInstant(int amount) {
    Punch(DiamondsParent.Get());
    if (CoinsManager* wallet = CoinsManager::Instance())
        wallet->SetDiamonds(AddClamped(wallet->Diamonds(), amount));
    PlayerServices::PlayHaptic("LightImpact");
}

int CoinsPanel::IconsInFlight() const {
    return static_cast<int>(flying_.size());
}

int CoinsPanel::CoinsInFlight() const {
    int sum = 0;
    for (const Flight& f : flying_)
        if (f.addCoin) sum += f.amount;
    return sum;
}

int CoinsPanel::DiamondsInFlight() const {
    int sum = 0;
    for (const Flight& f : flying_)
        if (!f.addCoin) sum += f.amount;
    return sum;
}

void CoinsPanel::LandAllNow() {
    // The tweens go first, so that none keeps moving an icon or completes after its flight has
    // been landed here.
    if (engine::TweenSystem* tweens = engine::TweenSystem::Current()) tweens->runner().KillTweensOf(this);
    // Land erases the flight it is given before it credits, so the list shrinks on each pass and
    // the loop ends.
    while (!flying_.empty())
        Land(flying_.front().id);
}

// Places a copy of the template over the world point, records a flight, then runs two tweens in a
// row, scatter and homing. The amount is credited only by Land; `addCoin` picks coins or the
// level's diamonds.
void CoinsPanel::AddObjectToUI(engine::GameObject* iconTemplate, int amount,
                               engine::ui::RectTransform* target, const glm::vec3& pos,
                               bool shouldVibrateOnPickup, bool addCoin) {
    if (!iconTemplate || !target) {
        engine::Log::Warning("CoinsPanel: no icon template or counter to fly to; " + std::to_string(amount) +
                             (addCoin ? " coins" : " diamonds") + " not credited");
        return;
    }
    auto* panelRect = GetComponent<engine::ui::RectTransform>();
    engine::GameObject* icon = engine::Instantiate(iconTemplate, transform());
    if (!icon || !panelRect) return;
    // Lets the template itself be kept inactive in the scene.
    icon->SetActive(true);
    auto* iconRect = icon->GetComponent<engine::ui::RectTransform>();
    if (!iconRect) {
        engine::Log::Warning("CoinsPanel: the icon template '" + iconTemplate->name() +
                             "' is not a UI element");
        engine::Destroy(icon);
        return;
    }
    const std::uint64_t id = ++nextFlight_;
    // Recorded before the tweens start, so LandAllNow can credit the icon at any point of its way.
    flying_.push_back({id, icon, target, amount, addCoin});

    // The panel's centre serves as the start when no main camera can project the world point.
    glm::vec2 screen = ScreenCentreOf(*panelRect);
    if (engine::Camera* camera = engine::Camera::main()) {
        const glm::vec3 s = camera->WorldToScreenPoint(pos);
        screen = {s.x, s.y};
    }
    // Must be set before the scatter tween is built, whose end is computed from this position.
    iconRect->anchoredPosition = AnchoredFromScreen(*panelRect, *iconRect, screen);
    engine::DOPunchScale(*icon->transform(), glm::vec3(0.6f), 1.0f, 10, 1.0f);
    if (shouldVibrateOnPickup) PlayerServices::PlayHaptic("MediumImpact");

    engine::TweenRunner& runner = engine::TweenSystem::CurrentRunner();
    engine::Ref<CoinsPanel> self(this);
    engine::Ref<engine::ui::RectTransform> iconRef(iconRect);
    engine::Ref<engine::ui::RectTransform> targetRef(target);
    // Either object may go while the icon is flying; the tweens are tied to both.
    auto alive = [self, iconRef] { return bool(self) && bool(iconRef); };
    auto getter = [iconRef] { return iconRef ? iconRef->anchoredPosition : glm::vec2(0.0f); };
    auto setter = [iconRef](glm::vec2 p) {
        if (iconRef) iconRef->anchoredPosition = p;
    };
    // Always rises by 300 and drifts sideways by up to 300: from (0, 0) a draw of 120 leads to
    // (120, 300).
    const glm::vec2 scatter{scatter_.Range(-SCATTER_SIDE, SCATTER_SIDE), SCATTER_UP};
    engine::TweenTo<glm::vec2>(runner, getter, setter, iconRect->anchoredPosition + scatter, SCATTER_SECONDS)
        .SetTarget(this, alive)
        .OnComplete([self, iconRef, targetRef, getter, setter, alive, id] {
            CoinsPanel* p = self.Get();
            engine::ui::RectTransform* icon = iconRef.Get();
            engine::ui::RectTransform* to = targetRef.Get();
            auto* panelRect = p ? p->GetComponent<engine::ui::RectTransform>() : nullptr;
            if (!p || !icon || !to || !panelRect) return;
            // Worked out only now, after the 0.7 s scatter, so a counter that moved meanwhile is
            // still hit. Going through screen space lets the counter sit under a different parent
            // from the icon.
            const glm::vec2 goal = AnchoredFromScreen(*panelRect, *icon, ScreenCentreOf(*to));
            engine::TweenTo<glm::vec2>(engine::TweenSystem::CurrentRunner(), getter, setter, goal,
                                       HOMING_SECONDS)
                .SetTarget(p, alive)
                .OnComplete([self, id] {
                    // Passes the id rather than a pointer or index, since other landings may have
                    // shifted the list. This comes 0.7 + 0.3 = 1.0 s after the start.
                    if (CoinsPanel* p = self.Get()) p->Land(id);
                });
        });
}

void CoinsPanel::Land(std::uint64_t id) {
    auto it = std::find_if(flying_.begin(), flying_.end(), [id](const Flight& f) { return f.id == id; });
    // An unknown id has already been credited, so a second landing pays nothing.
    if (it == flying_.end()) return;
    // Copied because the erase invalidates the iterator. Erasing before the credit matters too:
    // the wallet fires its event inside the setter, and a listener that reads the in-flight sums
    // or calls LandAllNow must not meet this flight again.
    const Flight flight = *it;
    flying_.erase(it);
    if (engine::GameObject* icon = flight.icon.Get()) engine::Destroy(icon);
    Punch(flight.target.Get());
    if (CoinsManager* wallet = CoinsManager::Instance()) {
        if (flight.addCoin) {
            wallet->SetCoins(AddClamped(wallet->Coins(), flight.amount));
        } else {
            // Diamonds go to the level's amount, not the total; they reach the total when the
            // wallet banks the level.
            wallet->SetCurLvDiamonds(AddClamped(wallet->curLvDiamonds(), flight.amount));
        }
    }
    PlayerServices::PlayHaptic("LightImpact");
}

}  // namespace drapa
