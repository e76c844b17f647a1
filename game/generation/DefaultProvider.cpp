// DefaultProvider: seeding and the least-recently-used piece choice.
#include "game/generation/DefaultProvider.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelManager.h"

namespace drapa {

namespace {
// Chooses a template for each successive piece number and remembers it. The selector holds the
// counter and random state, the provider the two records: map by number, occurrency by template.
// Init empties both and reseeds, at initialisation and on each level change; Select answers from
// map or fills it up to the wanted number.
int WallClockMilliseconds() {
    if (DefaultProvider::clockMilliseconds) return DefaultProvider::clockMilliseconds();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}
}  // namespace

void DefaultProvider::Initialize() {
    selector = std::make_unique<Selector>();
    SceneObjectProvider::Initialize();
}

DefaultProvider* DefaultProvider::Selector::owner() const {
    return static_cast<DefaultProvider*>(provider);
}

DefaultProvider::Selector::~Selector() {
    // The level manager outlives levels; a listener left behind would pile up one per level.
    if (levelChangeEvent_ && levelManager_) levelChangeEvent_->Remove(levelChangeListener_);
}

void DefaultProvider::Selector::Initialize(SceneObjectProvider* p) {
    SceneObjectSelector::Initialize(p);
    Init();
    if (LevelManager* lm = LevelManager::Instance()) {
        // levelChangeEvent_ points into the level manager, so the destructor checks this reference
        // before it uses that pointer.
        levelManager_ = lm;
        levelChangeEvent_ = &lm->OnLevelChange();
        levelChangeListener_ = levelChangeEvent_->Add([this] { Init(); });
    }
}

void DefaultProvider::Selector::Init() {
    DefaultProvider* p = owner();
    if (!p || p->isDestroyed()) return;
    // pieceNumber is kept, and only Reset returns it to 1. If it stands at 5, the next Select
    // fills numbers 1 to 5 again.
    p->map.clear();
    p->occurrency.clear();
    int seed = WallClockMilliseconds();
    if (p->KeepSameLevels) {
        if (LevelManager* lm = LevelManager::Instance()) seed = lm->Level();
        // A LevelInfo above the provider outranks the level manager's number; with neither, the
        // clock seed stays.
        if (auto* info = p->gameObject()->GetComponentInParent<LevelInfo>()) seed = info->Level();
    }
    randomState = generation::SeededState(seed);
}

engine::GameObject* DefaultProvider::Selector::Select() {
    DefaultProvider* p = owner();
    if (!p) return nullptr;
    engine::GameObject* result = nullptr;
    if (auto it = p->map.find(pieceNumber); it != p->map.end()) {
        result = it->second.Get();
    } else {
        // Must live through the whole loop, as the draws below go through Random::Global().
        generation::BorrowedRandomState borrowed(randomState);
        // map has no gaps, so with 3 entries and number 5 wanted this fills 4, then 5. The order
        // matters because each choice depends on the earlier ones.
        for (std::int32_t n = std::int32_t(p->map.size()) + 1; n <= pieceNumber; ++n) {
            std::vector<generation::PieceWithDistance> records =
                generation::BuildCandidates(n, p->specialPieces, p->pieces, p->occurrency);
            if (records.empty()) {
                engine::Log::Error("DefaultProvider on " + p->gameObject()->name() +
                                   ": no piece for number " + std::to_string(n));
                // The counter has not moved, so the next call tries the same number again.
                return nullptr;
            }
            std::stable_sort(records.begin(), records.end(),
                             [](const auto& a, const auto& b) { return a.Distance > b.Distance; });
            const int count = int(records.size());
            int pick = 0;
            // Distances fall towards the back and 0 marks a never-chosen piece, so a last entry
            // above 0 means all were used. Of 5 candidates the draw then covers the first 3,
            // indices 0 to 2.
            if (records.back().Distance != 0) {
                pick = engine::Random::Global().Range(0, int(std::ceil(count * 0.5)));
            } else {
                int firstNever = 0;
                // Stops without a bounds check because the last entry is known to be 0. Distances
                // 4, 2, 0, 0 give firstNever 2 and a draw of 2 or 3.
                while (records[size_t(firstNever)].Distance != 0)
                    ++firstNever;
                pick = engine::Random::Global().Range(firstNever, count);
            }
            const engine::Ref<engine::GameObject>& chosen = records[size_t(pick)].Template;
            p->occurrency[chosen.handle()] = n;
            p->map[n] = chosen;
        }
        result = p->map[pieceNumber].Get();
    }
    ++pieceNumber;
    return result;
}

}  // namespace drapa
