// RumbleMotor: a two-motor rumble output, the one thing RumbleHaptics needs of a device; the SDL
// game-controller motor implements it and tests pass a fake. Depends on nothing.
#pragma once

namespace engine {

class RumbleMotor {
public:
    virtual ~RumbleMotor() = default;
    // Strengths 0..1; replaces whatever the motors are doing. Returns false when nothing rumbles
    // (no device attached).
    virtual bool Rumble(float lowFrequency, float highFrequency, double seconds) = 0;
};

}  // namespace engine
