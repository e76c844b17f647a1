// AudioServer: picks the back end at start-up. Depends on MixerAudioServer, NullAudioServer, the log.
#include "engine/audio/AudioServer.h"

#include "engine/audio/MixerAudioServer.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioServer> CreateAudioServer(bool headless) {
    if (headless) return std::make_unique<NullAudioServer>();
    std::string error;
    if (std::unique_ptr<MixerAudioServer> mixer = MixerAudioServer::Open(error)) return mixer;
    Log::Info("audio: no sound device (" + error + "); playing silently");
    return std::make_unique<NullAudioServer>();
}

}  // namespace engine
