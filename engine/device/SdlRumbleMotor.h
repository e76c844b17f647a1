// SdlRumbleMotor: rumble through the first SDL game controller that has motors. Controllers come
// and go; each pulse checks the open one is still attached and otherwise looks for another, so
// plugging one in mid-game works. Without any, pulses do nothing. Depends on RumbleMotor and SDL2.
#pragma once

#include "engine/device/RumbleMotor.h"

struct _SDL_GameController;

namespace engine {

class SdlRumbleMotor final : public RumbleMotor {
public:
    SdlRumbleMotor();
    ~SdlRumbleMotor() override;
    SdlRumbleMotor(const SdlRumbleMotor&) = delete;
    SdlRumbleMotor& operator=(const SdlRumbleMotor&) = delete;

    bool Rumble(float lowFrequency, float highFrequency, double seconds) override;
    bool HasController();

private:
    bool EnsureController();

    bool initialised_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
