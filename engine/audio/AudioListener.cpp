// AudioListener: forwards the static state to the current server. Depends on AudioSystem,
// AudioSettings.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    paused_ = paused;
    if (AudioSystem* system = AudioSystem::Current()) system->server().SetPaused(paused);
}

void AudioListener::SetVolume(float volume) {
    volume_ = SanitiseVolume(volume, "listener volume");
    if (AudioSystem* system = AudioSystem::Current()) system->server().SetMasterVolume(volume_);
}

}  // namespace engine
