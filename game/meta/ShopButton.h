// ShopButton: the start screen's way into the shop. It shows once the shop is ready (hidden when
// the shop is switched off remotely), and an arrow bounces above it while the player holds
// diamonds enough for a skin or so (5000 for each skin owned). Depends on Shop, ShopVisual,
// CoinsManager, UIParent, tweens, PreLoader (ShopConfig).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/motion/TweenHandle.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/RoutineScheduler.h"

namespace drapa {

class ShopButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopButton";
    static constexpr int kArrowDiamondsPerOwnedSkin = 5000;
    static constexpr float kArrowLift = 25.0f;
    static constexpr float kArrowSeconds = 0.5f;

    engine::Ref<engine::GameObject> arrow;
    // What is shown and hidden (none: this object). The button may sit inside it.
    engine::Ref<engine::GameObject> body;

    static void Reflect(engine::TypeBuilder<ShopButton>& b);

    void OnClick();
    void SetArrow();
    // The diamonds from which the arrow shows.
    static int ArrowThreshold();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForShop();
    void SetBodyShown(bool shown);
    engine::TweenHandle arrowTween_;
    engine::Ref<engine::Component> wallet_;
    engine::ListenerId diamondsListener_ = 0, unlockListener_ = 0;
    bool unlockListening_ = false;
    bool started_ = false;
};

}  // namespace drapa
