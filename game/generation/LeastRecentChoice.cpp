// LeastRecentChoice: candidates, distances and the borrowed random state.
#include "game/generation/LeastRecentChoice.h"

namespace drapa::generation {

// Prepares a choice in two parts: a candidate list with distances since last use, and a random
// state swapped into the global generator for a scope.
std::vector<PieceWithDistance> BuildCandidates(std::int32_t n, const std::vector<SpecialPiece>& special,
                                               const std::vector<engine::Ref<engine::GameObject>>& ordinary,
                                               const OccurrencyMap& occurrency) {
    std::vector<engine::Ref<engine::GameObject>> list;
    for (const SpecialPiece& s : special)
        if (s.Matches(n)) list.push_back(s.Template);
    // Ordinary entries are used only when no special one matches; the two are not mixed.
    if (list.empty()) list = ordinary;
    std::vector<PieceWithDistance> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        PieceWithDistance p;
        p.Template = list[i];
        p.Index = std::int32_t(i);
        auto it = occurrency.find(list[i].handle());
        // Chosen at 9 and asked at 12 gives 3; an entry with no record gets 0.
        p.Distance = it != occurrency.end() ? n - it->second : 0;
        out.push_back(p);
    }
    return out;
}

engine::Random::State SeededState(int seed) {
    engine::Random r;
    r.InitState(seed);
    return r.GetState();
}

BorrowedRandomState::BorrowedRandomState(engine::Random::State& state)
    : state_(state), saved_(engine::Random::Global().GetState()) {
    engine::Random::Global().SetState(state_);
}

BorrowedRandomState::~BorrowedRandomState() {
    // Save the advanced state before restoring, or the draws made in this scope would be lost.
    // Nested scopes must end in reverse order.
    state_ = engine::Random::Global().GetState();
    engine::Random::Global().SetState(saved_);
}

}  // namespace drapa::generation
