// DefaultProvider: the piece chain's template choice. Forced special pieces win at their numbers;
// otherwise a never-chosen piece is taken at random, and once all have been used the choice falls
// among the half chosen longest ago. Draws come from a private random state seeded per level (or
// from the clock), so the global generator is never disturbed; choices are cached per piece number
// and replay after ResetState. Depends on SceneObjectProvider, LeastRecentChoice, LevelManager.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Random.h"
#include "game/generation/LeastRecentChoice.h"
#include "game/generation/SceneObjectProvider.h"
#include "game/generation/SpecialPiece.h"

namespace drapa {

class DefaultProvider : public SceneObjectProvider {
public:
    static constexpr const char* kTypeName = "DefaultProvider";

    class Selector : public SceneObjectSelector {
    public:
        ~Selector() override;
        void Initialize(SceneObjectProvider* provider) override;
        engine::GameObject* Select() override;
        void Reset() override { pieceNumber = 1; }
        void Init();

        engine::Random::State randomState;
        std::int32_t pieceNumber = 1;

    private:
        DefaultProvider* owner() const;
        engine::ListenerId levelChangeListener_ = 0;
        engine::Event<>* levelChangeEvent_ = nullptr;
        engine::Ref<engine::Component> levelManager_;
    };

    std::vector<engine::Ref<engine::GameObject>> pieces;
    std::vector<generation::SpecialPiece> specialPieces;
    bool KeepSameLevels = false;

    generation::OccurrencyMap occurrency;
    generation::ChoiceMap map;

    std::vector<engine::Ref<engine::GameObject>>& Pieces() { return pieces; }
    std::vector<generation::SpecialPiece>& SpecialPieces() { return specialPieces; }
    Selector* GetSelector() const { return static_cast<Selector*>(selector.get()); }

    void Initialize() override;

    // Overrides the clock as the seed source when levels are not kept the same (tests, replays).
    static inline std::function<int()> clockMilliseconds;

    static void Reflect(engine::TypeBuilder<DefaultProvider>& b) {
        b.Field("pieces", &DefaultProvider::pieces)
            .Field("specialPieces", &DefaultProvider::specialPieces)
            .Field("KeepSameLevels", &DefaultProvider::KeepSameLevels);
    }
};

}  // namespace drapa
