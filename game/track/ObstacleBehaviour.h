// ObstacleBehaviour: the base of the counter obstacles (block, glass ball). A drapa ball that touches
// one calls OnBallDie by name, once per ball. Depends on Behaviour.
#pragma once

#include "engine/runtime/Behaviour.h"

namespace drapa {

class ObstacleBehaviour : public engine::Behaviour {
public:
    bool IsAlive = true;

    virtual void OnBallDie() = 0;
};

}  // namespace drapa
