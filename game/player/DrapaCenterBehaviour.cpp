// DrapaCenterBehaviour: the centre marker.
#include "game/player/DrapaCenterBehaviour.h"

#include "engine/core/GameObject.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

// Moves its object to the drapa's average position every frame; without a drapa or an average, the
// object stays where it was.
void DrapaCenterBehaviour::Reflect(engine::TypeBuilder<DrapaCenterBehaviour>& b) {
    b.Field("Drapa", &DrapaCenterBehaviour::Drapa);
}

void DrapaCenterBehaviour::Update() {
    DrapaBehaviour* d = Drapa.Get();
    if (!d) return;
    if (auto p = d->GetAvaragePosition()) transform()->SetPosition(*p);
}

}  // namespace drapa
