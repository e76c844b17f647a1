// ChestBehaviour: the opening routine and the pay-out.
#include "game/track/ChestBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/TransformTweens.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/Collider.h"
#include "game/meta/CoinsManager.h"

namespace drapa {

// Pays out a chest once, through a timed routine that overlaps its tweens. A trigger or collision
// on the pickup mask, or a direct call, ends in Open, which starts AddCoins; that routine animates
// the chest and then launches icons one by one through CoinsManager. Awake has to cap the amounts
// first, because the routine loops over them.
void ChestBehaviour::Awake() {
    for (int* amount : {&CoinsToAdd, &DiamondsToAdd}) {
        if (*amount > MAX_ICONS) {
            engine::Log::Warning("ChestBehaviour '" + gameObject()->name() + "': " + std::to_string(*amount) +
                                 " icons cut to " + std::to_string(MAX_ICONS));
            *amount = MAX_ICONS;
        }
    }
    // The search includes inactive children, so a hidden effect is found too.
    if (!CoinParticles) CoinParticles = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
}

// Running tweens would go on writing to the chest and its lid after they are gone, so both are
// killed here.
void ChestBehaviour::OnDestroy() {
    if (!engine::TweenSystem::Current()) return;
    engine::DOKill(*transform());
    if (engine::Transform* lid = OpenAnimation.Get()) engine::DOKill(*lid);
}

void ChestBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (PickupLayerMask.Contains(other.gameObject()->layer())) Open();
}

void ChestBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && PickupLayerMask.Contains(collision.gameObject->layer())) Open();
}

void ChestBehaviour::Open() {
    if (isOpen || !gameObject()->activeInHierarchy()) return;
    // Set before the routine starts, so a second contact cannot pay again. An inactive chest
    // returns earlier and stays unopened.
    isOpen = true;
    StartCoroutine(AddCoins());
}

engine::Routine ChestBehaviour::AddCoins() {
    engine::Transform& t = *transform();
    engine::DOShakePosition(t, 0.7f, 0.2f, 50, 90.0f, false, true);
    // Read before the squash begins, as the scale is 0.7 by the time it has to be restored.
    const glm::vec3 scale = t.localScale();
    engine::DOScale(t, glm::vec3(0.7f), 0.3f);
    co_await engine::WaitForSeconds{0.3f};

    engine::DOScale(t, scale, 0.5f);
    engine::DOMoveY(t, t.position().y + 3.0f, 0.5f).SetEase(engine::Ease::OutCubic);
    // The turn is added to the current rotation; as a target angle, 360 degrees would equal 0.
    engine::DORotate(t, {0.0f, 360.0f, 0.0f}, 0.5f, engine::RotateMode::WorldAxisAdd);
    co_await engine::WaitForSeconds{0.5f};

    engine::DOMoveY(t, t.position().y - 3.0f, 0.5f).SetEase(engine::Ease::OutBounce);
    if (engine::Transform* lid = OpenAnimation.Get())
        engine::DORotate(*lid, {LID_OPEN_DEGREES, 0.0f, 0.0f}, 0.3f, engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::OutBack);
    // Shorter than the 0.3 s lid turn and the 0.5 s landing, so the pay-out starts about 1 s after
    // opening, while both still run.
    co_await engine::WaitForSeconds{0.2f};

    engine::ParticleSystem* particles = CoinParticles.Get();
    if (particles) particles->Play();
    // Evaluated anew for each icon, so the start point follows the bouncing chest.
    auto from = [this, particles] { return particles ? particles->transform()->position() : transform()->position(); };
    if (CoinsToAdd > 0) {
        for (int i = 0; i < CoinsToAdd; ++i) {
            if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddCoinAnimated(from(), 1);
            ++launched_;
            // Spreads the coins over about a second: 20 coins leave 0.05 s apart.
            co_await engine::WaitForSeconds{1.0f / float(CoinsToAdd)};
        }
    }
    if (DiamondsToAdd > 0) {
        for (int i = 0; i < DiamondsToAdd; ++i) {
            if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamondAnimated(from(), 1);
            ++launched_;
            co_await engine::WaitForSeconds{1.0f / float(DiamondsToAdd)};
        }
    }
}

}  // namespace drapa
