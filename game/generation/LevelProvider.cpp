// LevelProvider: the level walk from 1 and its cache.
#include "game/generation/LevelProvider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTracker.h"

namespace drapa {

namespace {
// Chooses templates by walking level numbers upwards from 1, since each choice depends on the
// earlier ones and on the random state. Provide goes through the adapter to the selector, which
// Initialize creates; before that the result is null. The provider holds the recent choices and
// the last level each template was used for, while the selector holds the walk's position and
// random state. These four must be reset together, or a repeated walk would choose differently.
int CurrentLevel() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->Level() : 1;
}
}  // namespace

LevelProvider::LevelProvider() {
    selector = std::make_unique<LevelSelectorAdapter>();
}

engine::GameObject* LevelProvider::Provide() {
    return Provide(CurrentLevel());
}

engine::GameObject* LevelProvider::Provide(int level) {
    return selector ? selector->Select(level) : nullptr;
}

// Add it before the first selection: the walk reads specialLevels as it goes and does not revisit
// levels already chosen.
void LevelProvider::AddEditorLevel(engine::GameObject* level) {
    generation::SpecialPiece s;
    s.Template = level;
    s.From = 1;
    s.Repeat = 1;
    specialLevels.push_back(s);
}

void LevelProvider::Initialize() {
    if (selector) selector->Initialize(this);
}

void LevelProvider::ResetState() {
    if (selector) selector->Reset();
}

namespace detail {

void LevelSelectorAdapter::Initialize(LevelProvider* provider) {
    Selector = std::make_unique<LevelSelector>();
    Selector->Initialize(provider);
}

void LevelSelector::Initialize(LevelProvider* p) {
    Selector::Initialize(p);
    // A walk starts at 1 with nothing chosen yet, or its choices would differ from a fresh start's.
    if (p) {
        p->map.clear();
        p->occurrency.clear();
    }
    walked = 0;
    InitRandomState();
}

void LevelSelector::InitRandomState() {
    randomState = generation::SeededState(kSeed);
}

engine::GameObject* LevelSelector::Select() {
    return Select(CurrentLevel());
}

void LevelSelector::Reset() {
    engine::Log::Error("LevelSelector.Reset is not implemented");
}

engine::GameObject* LevelSelector::Select(int level) {
    LevelProvider* p = provider;
    if (!p) return nullptr;
    if (level < 1 || level > LevelTracker::MAX_LEVEL) {
        engine::Log::Error("LevelProvider: level " + std::to_string(level) + " is outside 1.." +
                           std::to_string(LevelTracker::MAX_LEVEL));
        return nullptr;
    }
    // After a walk to 20 the map holds 13 to 20, so 15 is answered here, while 12 starts a new
    // walk from 1.
    if (auto it = p->map.find(level); it != p->map.end()) return it->second.Get();
    // An earlier level than the walk has passed: walk again from 1, which gives the same choices.
    if (level < walked) {
        p->map.clear();
        p->occurrency.clear();
        InitRandomState();
        walked = 0;
    }
    // Borrowed after the possible reseed above, so a repeated walk draws from the seeded state.
    generation::BorrowedRandomState borrowed(randomState);
    for (std::int32_t n = walked + 1; n <= level; ++n) {
        std::vector<generation::PieceWithDistance> records =
            generation::BuildCandidates(n, p->specialLevels, p->levels, p->occurrency);
        if (records.empty()) {
            engine::Log::Error("LevelProvider on " + p->gameObject()->name() +
                               ": no level template for level " + std::to_string(n));
            // The walk's position stays at n - 1, so the next request tries this level again.
            return nullptr;
        }
        // Largest distance first. Index settles ties, because std::sort may reorder equal records
        // and a walk must be repeatable.
        std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
            if (a.Distance != b.Distance) return a.Distance > b.Distance;
            return a.Index > b.Index;
        });
        const int count = int(records.size());
        size_t pick = size_t(count - 1);
        // A smallest distance of 0 takes the last record. Otherwise the draw is limited to the
        // front half: 7 candidates give half 3 and Range(0, 3). A single candidate is taken
        // without a draw.
        if (records.back().Distance != 0) {
            const int half = count / 2;
            pick = half == 0 ? 0 : size_t(engine::Random::Global().Range(0, half));
        }
        const engine::Ref<engine::GameObject>& chosen = records[pick].Template;
        // Recorded before the next turn, whose candidates are built from it.
        p->occurrency[chosen.handle()] = n;
        p->map[n] = chosen;
        // Only the last few choices are kept: memory stays bounded by the templates, not the level.
        while (p->map.size() > kRememberedChoices)
            p->map.erase(p->map.begin());
        walked = n;
    }
    return p->map[level].Get();
}

}  // namespace detail

}  // namespace drapa
