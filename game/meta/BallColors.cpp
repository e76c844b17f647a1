// BallColors: the one gradient hook of the ball columns.
#include "game/meta/BallColors.h"

#include "engine/core/World.h"
#include "game/meta/ShopManager.h"
#include "game/meta/SkinsManager.h"
#include "game/player/PlayerServices.h"

namespace drapa {

namespace {
// Returns nothing, not a default colour, when there is no skins manager, no active skin or a
// gradient without keys, so a caller can tell a missing ramp from a real colour.
std::optional<engine::Color> ThemeColor(const std::string& tag, float t) {
    SkinsManager* m = SkinsManager::Existing();
    if (!m || !m->ActiveSkin()) return std::nullopt;
    const engine::Gradient& g = m->ActiveSkin()->GetGradient(SkinTag(tag));
    if (g.colorKeys.empty()) return std::nullopt;
    return g.Evaluate(t);
}
}  // namespace

std::optional<engine::Color> BallColorOf(const Item* item, float t) {
    if (item && !item->config.colorRamp.colorKeys.empty()) return item->config.colorRamp.Evaluate(t);
    return ThemeColor(SkinTags::SnakeGradient.name, t);
}

void InstallBallColors() {
    PlayerServices::gradientColor = [](const std::string& tag, float t) -> std::optional<engine::Color> {
        // Just the SnakeGradient slot can be overridden by the last used item. Every other tag,
        // and an item whose ramp has no keys, falls through to the theme.
        if (tag == SkinTags::SnakeGradient.name)
            if (ShopManager* shop = ShopManager::Instance(); shop && shop->lastUsedItem)
                if (const engine::Gradient& ramp = shop->lastUsedItem->config.colorRamp; !ramp.colorKeys.empty())
                    return ramp.Evaluate(t);
        return ThemeColor(tag, t);
    };
}

}  // namespace drapa
