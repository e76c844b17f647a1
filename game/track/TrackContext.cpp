// TrackContext: lookups shared by the track objects.
#include "game/track/TrackContext.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerServices.h"

namespace drapa {

LevelController* TrackContext::Controller() {
    // ComponentSingleton::Instance logs when the controller is missing; the sensors ask every frame.
    // Held as a plain component and checked by type: a handle kept across test worlds may name
    // another object in the next one.
    static engine::Ref<engine::Component> cached;
    if (auto* lc = dynamic_cast<LevelController*>(cached.Get()); lc && !lc->isDestroyed()) return lc;
    LevelController* found = engine::FindObjectOfType<LevelController>();
    cached = found;
    return found;
}

DrapaBehaviour* TrackContext::CurrentDrapa() {
    LevelController* lc = Controller();
    return lc ? lc->CurrentDrapa() : nullptr;
}

int TrackContext::Layer(std::string_view name) {
    return PlayerLayers::Layer(name);
}

bool TrackContext::IsOnLayer(const engine::GameObject* other, std::string_view layer) {
    return other && other->layer() == Layer(layer);
}

void TrackContext::Vibrate(std::string_view haptic) {
    PlayerServices::PlayHaptic(std::string(haptic));
}

}  // namespace drapa
