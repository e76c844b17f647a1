// ShopConfig: the clamped progress-step lookup.
#include "game/generation/ShopConfig.h"

#include <algorithm>

namespace drapa {

float ShopConfig::GetPercentage(int index) const {
    if (UnlockPercentages.empty()) return 0.0f;
    const int last = int(UnlockPercentages.size()) - 1;
    return UnlockPercentages[size_t(std::clamp(index, 0, last))];
}

}  // namespace drapa
