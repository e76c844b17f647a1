// RotateObject: one turn step per frame.
#include "game/meta/RotateObject.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace drapa {

void RotateObject::Update() {
    transform()->Rotate(rotateAxis * (speed * engine::Time::deltaTime()), engine::Space::Self);
}

}  // namespace drapa
