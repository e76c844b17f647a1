// Jumper: the values a jump ramp's area gives a column head that enters it (take-off speed, gravity
// during the jump, the drapa's boost and whether it shows effects). The heads read it through
// PlayerServices::jumpArea, which InstallJumpAreas connects. Depends on PlayerServices.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class Jumper : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Jumper";

    float m_jumpSpeed = 85.0f;
    glm::vec3 m_gravity{0.0f, -50.0f, 0.0f};
    float m_boostSpeed = 43.0f;
    bool m_playFX = false;

    float TakeOffSpeed() const { return m_jumpSpeed; }
    const glm::vec3& Gravity() const { return m_gravity; }
    float BoostSpeed() const { return m_boostSpeed; }
    bool PlayFX() const { return m_playFX; }

    static void Reflect(engine::TypeBuilder<Jumper>& b);
    // Lets the heads read the Jumper on (or above) a jump-area object.
    static void InstallJumpAreas();

    // Engine hooks.
    void Awake() override { InstallJumpAreas(); }
};

}  // namespace drapa
