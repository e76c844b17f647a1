// SdlRumbleMotor: SDL_GameControllerRumble on a lazily opened controller. Depends on SDL2 and the log.
#include "engine/device/SdlRumbleMotor.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Turns strength and duration into a controller rumble call, looking for a usable controller at
// each pulse. Rumble goes through EnsureController, which keeps the open controller while it is
// attached and otherwise scans the joysticks for one with rumble.
Uint16 ToMotorStrength(float strength) {
    // std::clamp would let a NaN through, and converting that to an integer has no defined result.
    if (!std::isfinite(strength)) return 0;
    // Scales 0..1 to the full 16-bit range: 0.5 gives 32767.5, which rounds to 32768.
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}

}  // namespace

SdlRumbleMotor::SdlRumbleMotor() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("haptics: no game controller support (") + SDL_GetError() +
                  "); haptics are off");
        return;
    }
    initialised_ = true;
}

SdlRumbleMotor::~SdlRumbleMotor() {
    if (controller_) SDL_GameControllerClose(controller_);
    // Balances only a successful init, and comes after the close because the controller belongs to
    // the subsystem.
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumbleMotor::EnsureController() {
    if (!initialised_) return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (controller_) {
        // A detached controller still holds an open handle, which must be closed before the
        // pointer is reused.
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (!candidate) continue;
        if (SDL_GameControllerHasRumble(candidate)) {
            controller_ = candidate;
            const char* name = SDL_GameControllerName(candidate);
            Log::Info(std::string("haptics: rumbling on '") + (name ? name : "game controller") + "'");
            return true;
        }
        // Candidates without rumble are closed at once, so at most one controller stays open.
        SDL_GameControllerClose(candidate);
    }
    return false;
}

bool SdlRumbleMotor::HasController() {
    return EnsureController();
}

bool SdlRumbleMotor::Rumble(float lowFrequency, float highFrequency, double seconds) {
    if (!EnsureController()) return false;
    // Limits a pulse to 0..10 s before the unsigned conversion: 0.012 s becomes 12 ms, and a
    // negative or non-finite time becomes 0.
    const double ms = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, 10000.0) : 0.0;
    return SDL_GameControllerRumble(controller_, ToMotorStrength(lowFrequency),
                                    ToMotorStrength(highFrequency),
                                    static_cast<Uint32>(std::lround(ms))) == 0;
}

}  // namespace engine
