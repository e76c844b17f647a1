// LevelRoadProgress: how far the drapa has come along the generated road, 0 where it stood when the
// level started and 1 at the finish line. The road runs along +Z, so distance is measured on Z.
// Depends on LevelBehaviour, DrapaBehaviour and the level's piece chain (where its finish begins).
#pragma once

#include <optional>

namespace drapa {

class LevelBehaviour;
class DrapaBehaviour;

class LevelRoadProgress {
public:
    // Remembers where the drapa starts; the finish line is looked up now or, while it is still being
    // generated, on a later Follow.
    void Begin(const LevelBehaviour* level, const DrapaBehaviour* drapa);
    // The fraction of the road behind the drapa, clamped to 0..1; none before Begin or while the level
    // has no finish line ahead of the start.
    std::optional<float> Follow(const LevelBehaviour* level, const DrapaBehaviour* drapa);

private:
    bool FindFinish(const LevelBehaviour* level);

    bool begun_ = false;
    float startZ_ = 0.0f;
    std::optional<float> finishZ_;
    int searchCooldown_ = 0;
};

}  // namespace drapa
