// Jumper: jump-area values for the heads.
#include "game/track/Jumper.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Awake on a ramp fills the shared PlayerServices::jumpArea slot if it is still empty. The
// function put there captures no Jumper but looks one up from the area at each call, so one
// installation serves every ramp.
void Jumper::Reflect(engine::TypeBuilder<Jumper>& b) {
    b.Field("m_jumpSpeed", &Jumper::m_jumpSpeed)
        .Field("m_gravity", &Jumper::m_gravity)
        .Field("m_boostSpeed", &Jumper::m_boostSpeed)
        .Field("m_playFX", &Jumper::m_playFX);
}

void Jumper::InstallJumpAreas() {
    if (PlayerServices::jumpArea) return;
    PlayerServices::jumpArea = [](engine::GameObject* area) -> std::optional<JumpAreaValues> {
        const Jumper* j = area ? area->GetComponentInParent<Jumper>() : nullptr;
        // A null area and one with no Jumper give the same empty answer.
        if (!j) return std::nullopt;
        return JumpAreaValues{j->TakeOffSpeed(), j->Gravity(), j->BoostSpeed(), j->PlayFX()};
    };
}

}  // namespace drapa
