// DrapaCenterBehaviour: keeps its object (the centre collider) at the mean of the drapa's heads.
// Depends on DrapaBehaviour.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class DrapaBehaviour;

class DrapaCenterBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaCenterBehaviour";

    engine::Ref<DrapaBehaviour> Drapa;

    static void Reflect(engine::TypeBuilder<DrapaCenterBehaviour>& b);

    // Engine hooks.
    void Update() override;
};

}  // namespace drapa
