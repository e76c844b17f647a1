// AudioSystem: owns the audio server and its clip registry for a run, advances the server once a
// frame with the unscaled frame time (sound does not slow down with the time scale), and is what
// AudioSource, AudioListener and AudioClip reach through Current(). The application registers one
// with its EngineLoop. Depends on AudioServer, ClipRegistry, FrameSystem.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioServer.h"
#include "engine/audio/ClipRegistry.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class AudioSystem final : public FrameSystem {
public:
    // Renders and registers the stock sounds unless told not to; takes the listener's current pause
    // and volume.
    explicit AudioSystem(std::unique_ptr<AudioServer> server, bool loadStockClips = true);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The most recently created system still alive, or null (then sources stay silent).
    static AudioSystem* Current();
    // The live system with that serial, or null once it is gone.
    static AudioSystem* FindBySerial(std::uint64_t serial);

    AudioServer& server() { return *server_; }
    ClipRegistry& clips() { return clips_; }
    // Unique per system for the whole run, so ids of a destroyed system's server are never taken
    // for ids of a newer one.
    std::uint64_t serial() const { return serial_; }

    void BeginFrame(float unscaledDeltaTime) override;

private:
    std::unique_ptr<AudioServer> server_;
    ClipRegistry clips_;
    std::uint64_t serial_;
};

}  // namespace engine
