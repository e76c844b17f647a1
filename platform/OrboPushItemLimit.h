// OrboPushItemLimit: a marker on popups: while its object is active the push ad stays hidden; when
// the last one closes, the push ad may show again (OrboGameEvent::checkPush). Depends on OrboManager.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class OrboPushItemLimit : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboPushItemLimit";
    static void Reflect(engine::TypeBuilder<OrboPushItemLimit>&) {}

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace drapa
