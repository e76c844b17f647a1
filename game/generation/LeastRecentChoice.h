// LeastRecentChoice: the shared steps of piece and level selection: the candidate list for a
// number (forced special entries, else the ordinary list), their distances since last chosen, and
// a scope that lends a private random state to the engine's global generator and takes it back, so
// a selector never disturbs anyone else's draws. Depends on SpecialPiece, Random.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/runtime/Random.h"
#include "game/generation/SpecialPiece.h"

namespace drapa::generation {

using OccurrencyMap = std::unordered_map<engine::Handle, std::int32_t>;
using ChoiceMap = std::map<std::int32_t, engine::Ref<engine::GameObject>>;

// Candidates for number n with their distances, in candidate-list order (Index ascending).
std::vector<PieceWithDistance> BuildCandidates(std::int32_t n, const std::vector<SpecialPiece>& special,
                                               const std::vector<engine::Ref<engine::GameObject>>& ordinary,
                                               const OccurrencyMap& occurrency);

// A random state seeded from an integer, made without touching the global generator's sequence.
engine::Random::State SeededState(int seed);

// Installs `state` into the global generator for the scope's lifetime; on exit the advanced state
// is written back to `state` and the global one restored.
class BorrowedRandomState {
public:
    explicit BorrowedRandomState(engine::Random::State& state);
    ~BorrowedRandomState();
    BorrowedRandomState(const BorrowedRandomState&) = delete;
    BorrowedRandomState& operator=(const BorrowedRandomState&) = delete;

private:
    engine::Random::State& state_;
    engine::Random::State saved_;
};

}  // namespace drapa::generation
