// CoinsPanel: the currency bar, open above every screen. It shows the coin total, the diamond total
// (between levels) and the level's diamonds (while playing), and flies reward icons from a point in
// the world to their counter: the amount is credited when the icon lands, about 1 s later, so the
// counter never shows what has not arrived. Icons in flight when the panel goes are not credited.
// Depends on PimPanel, CoinsManager, LevelManager, Text, tweens, Camera.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Random.h"
#include "engine/ui/PimPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"

namespace drapa {

class CoinsPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "CoinsPanel";
    // Flight: punch, rise and scatter, then home in on the counter.
    static constexpr float SCATTER_SECONDS = 0.7f;
    static constexpr float HOMING_SECONDS = 0.3f;
    static constexpr float SCATTER_UP = 300.0f;
    static constexpr float SCATTER_SIDE = 300.0f;

    engine::Ref<engine::ui::RectTransform> CoinsParent;
    engine::Ref<engine::ui::Text> CoinsText;
    engine::Ref<engine::ui::RectTransform> DiamondsParent;
    engine::Ref<engine::ui::Text> DiamondsText;
    engine::Ref<engine::ui::RectTransform> curDiamponsParent;
    engine::Ref<engine::ui::Text> curDiamponsText;
    engine::Ref<engine::GameObject> CoinTemplate;
    engine::Ref<engine::GameObject> DiamondTemplate;

    static void Reflect(engine::TypeBuilder<CoinsPanel>& b);

    // `amount` coins, one flying icon each worth 1; none when amount <= 0.
    void AddCoin(const glm::vec3& worldPosition, int amount);
    // One flying diamond carrying the whole amount into the level's diamonds.
    void AddDiamond(const glm::vec3& worldPosition, int amount);
    void AddCoinToUI(const glm::vec3& pos, bool vibrateOnPickup);
    void AddDiamondToUI(const glm::vec3& pos, int amount, bool vibrateOnPickup);
    // Straight into the diamond total with a punch of its counter; no icon.
    void AddDiamondInstant(int amount);
    void AddObjectToUI(engine::GameObject* iconTemplate, int amount, engine::ui::RectTransform* target,
                       const glm::vec3& pos, bool shouldVibrateOnPickup, bool addCoin);
    void UpdateLayout();

    // Icons still flying, and what they carry.
    int IconsInFlight() const;
    int CoinsInFlight() const;
    int DiamondsInFlight() const;
    // Every icon still flying lands now (credited as if it had arrived).
    void LandAllNow();

    void OnInit() override;
    void OnOpen() override { UpdateLayout(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Flight {
        std::uint64_t id = 0;
        engine::Ref<engine::GameObject> icon;
        engine::Ref<engine::ui::RectTransform> target;
        int amount = 0;
        bool addCoin = false;
    };
    // Credits a flight once (by its landing or by LandAllNow) and forgets it.
    void Land(std::uint64_t id);
    void Subscribe();
    void Unsubscribe();
    static void Show(engine::ui::RectTransform* counter, bool shown);
    static void Punch(engine::ui::RectTransform* counter);

    std::vector<Flight> flying_;
    std::uint64_t nextFlight_ = 0;
    engine::Random scatter_{7};
    bool walletHooked_ = false;
    engine::Ref<LevelManager> levels_;
    engine::ListenerId startId_ = 0, winId_ = 0, loseId_ = 0, completeId_ = 0;
};

}  // namespace drapa
