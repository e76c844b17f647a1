// AudioSystem: the current-system link and the per-frame server update. Depends on AudioListener,
// ClipRegistry and the log.
#include "engine/audio/AudioSystem.h"

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Live systems, oldest first. Each removes itself when destroyed, so when a newer one goes the
// older one is current again and nothing dangles.
std::vector<AudioSystem*>& LiveSystems() {
    static std::vector<AudioSystem*> systems;
    return systems;
}
std::uint64_t g_nextSerial = 1;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioServer> server, bool loadStockClips)
    : server_(std::move(server)), serial_(g_nextSerial++) {
    server_->SetPaused(AudioListener::pause());
    server_->SetMasterVolume(AudioListener::volume());
    if (loadStockClips) {
        const int loaded = LoadStockClips(*server_, clips_);
        Log::Info("audio: " + std::string(server_->GetBackendName()) + " server with " +
                  std::to_string(loaded) + " stock clips");
    }
    LiveSystems().push_back(this);
}

AudioSystem::~AudioSystem() {
    std::erase(LiveSystems(), this);
}

AudioSystem* AudioSystem::Current() {
    return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

AudioSystem* AudioSystem::FindBySerial(std::uint64_t serial) {
    for (AudioSystem* system : LiveSystems()) {
        if (system->serial_ == serial) return system;
    }
    return nullptr;
}

void AudioSystem::BeginFrame(float unscaledDeltaTime) {
    server_->Update(unscaledDeltaTime);
}

}  // namespace engine
