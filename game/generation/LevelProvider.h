// LevelProvider: the template for a level number. The authored levels come first, in order; after
// that each level is one of the half played longest ago, drawn from a private random state seeded
// with 501 at start-up. Every number is walked from 1, so level N is the same whether it is reached
// by playing or asked for first; only the walk's position and the last few choices are kept, and a
// level before the position is walked again from 1. Depends on Provider, SelectorAdapter,
// LeastRecentChoice, LevelManager.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Random.h"
#include "game/generation/LeastRecentChoice.h"
#include "game/generation/Provider.h"
#include "game/generation/Selector.h"
#include "game/generation/SelectorAdapter.h"
#include "game/generation/SpecialPiece.h"

namespace drapa {

class LevelProvider;

namespace detail {
class LevelSelector : public generation::Selector<LevelProvider, engine::GameObject*, engine::GameObject*> {
public:
    static constexpr int kSeed = 501;
    static constexpr std::size_t kRememberedChoices = 8;
    engine::Random::State randomState;
    std::int32_t walked = 0;  // the last level number the walk has chosen for

    void Initialize(LevelProvider* provider) override;
    void InitRandomState();
    engine::GameObject* Select() override;
    engine::GameObject* Select(int level);
    void Reset() override;
};

class LevelSelectorAdapter : public generation::SelectorAdapter<LevelSelector, LevelProvider,
                                                                engine::GameObject*, engine::GameObject*> {
public:
    void Initialize(LevelProvider* provider) override;
    engine::GameObject* Select(int level) { return Selector ? Selector->Select(level) : nullptr; }
    using SelectorAdapter::Select;
};
}  // namespace detail

class LevelProvider final
    : public generation::Provider<LevelProvider, detail::LevelSelectorAdapter, engine::GameObject*> {
public:
    static constexpr const char* kTypeName = "LevelProvider";
    using LevelSelector = detail::LevelSelector;
    using LevelSelectorAdapter = detail::LevelSelectorAdapter;

    std::vector<engine::Ref<engine::GameObject>> levels;
    std::vector<generation::SpecialPiece> specialLevels;
    generation::OccurrencyMap occurrency;
    generation::ChoiceMap map;

    LevelProvider();

    engine::GameObject* Provide() override;
    engine::GameObject* Provide(int level);
    void AddEditorLevel(engine::GameObject* level);
    void Initialize() override;
    void ResetState() override;

    static void Reflect(engine::TypeBuilder<LevelProvider>& b) {
        b.Field("levels", &LevelProvider::levels).Field("specialLevels", &LevelProvider::specialLevels);
    }
};

}  // namespace drapa
