// WalletKit: a currency bar built in code for the suites that need the wallet: a full-screen panel
// under `canvas` with the coin counter at the top left and the two diamond counters at the top right,
// and icon templates that fly to them.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/CoinsPanel.h"

namespace drapa::walletkit {

inline engine::ui::RectTransform* Counter(const std::string& name, glm::vec2 anchor,
                                          engine::ui::RectTransform* parent) {
    auto* rt = engine::ui::RectTransform::Create(name, parent);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = {100.0f, 40.0f};
    rt->anchoredPosition = {anchor.x < 0.5f ? 60.0f : -60.0f, -30.0f};
    engine::ui::RectTransform::Create(name + "Text", rt)->gameObject()->AddComponent<engine::ui::Text>();
    return rt;
}

inline engine::ui::Text* TextOf(engine::ui::RectTransform* counter) {
    return counter->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
}

inline engine::GameObject* IconTemplate(engine::World& world, const std::string& name) {
    engine::GameObject* t = world.CreateTemplate(name);
    t->AddComponent<engine::ui::RectTransform>()->sizeDelta = {30.0f, 30.0f};
    return t;
}

// Built inactive and then woken, as a panel loaded from content is.
inline CoinsPanel* BuildCoinsPanel(engine::World& world, engine::ui::RectTransform* canvas) {
    auto* rt = engine::ui::RectTransform::Create("CoinsPanel", canvas);
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    rt->gameObject()->SetActive(false);
    auto* panel = rt->gameObject()->AddComponent<CoinsPanel>();
    panel->animation = engine::ui::PanelAnimation::None;
    panel->CoinsParent = Counter("Coins", {0.0f, 1.0f}, rt);
    panel->CoinsText = TextOf(panel->CoinsParent.Get());
    panel->DiamondsParent = Counter("Diamonds", {1.0f, 1.0f}, rt);
    panel->DiamondsText = TextOf(panel->DiamondsParent.Get());
    panel->curDiamponsParent = Counter("LevelDiamonds", {1.0f, 1.0f}, rt);
    panel->curDiamponsText = TextOf(panel->curDiamponsParent.Get());
    panel->CoinTemplate = IconTemplate(world, "CoinIcon");
    panel->DiamondTemplate = IconTemplate(world, "DiamondIcon");
    rt->gameObject()->SetActive(true);
    return panel;
}

}  // namespace drapa::walletkit
