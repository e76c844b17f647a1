// EngineSystems: the engine's frame systems for one run (tweens, physics, audio, haptics,
// reachability), created together and registered with the frame loop in the order the frame needs.
// The executable, the content checker and the benches share it, so they all run the same engine.
#pragma once

#include <memory>

namespace engine {
class EngineLoop;
class TweenSystem;
class PhysicsSystem;
class AudioSystem;
class HapticsSystem;
class DesktopReachability;
}  // namespace engine

namespace drapa::app {

struct EngineSystemOptions {
    bool headless = true;  // null audio and haptics
    bool offline = false;  // the device reports no internet
};

class EngineSystems {
public:
    explicit EngineSystems(const EngineSystemOptions& options);
    ~EngineSystems();
    EngineSystems(const EngineSystems&) = delete;
    EngineSystems& operator=(const EngineSystems&) = delete;

    void Install(engine::EngineLoop& loop);
    void Uninstall(engine::EngineLoop& loop);

    engine::PhysicsSystem& physics() { return *physics_; }
    engine::AudioSystem& audio() { return *audio_; }
    // The simulated connection (F8 in the window, --offline at start).
    engine::DesktopReachability& reachability() { return *reachability_; }

private:
    std::unique_ptr<engine::TweenSystem> tweens_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::HapticsSystem> haptics_;
    std::unique_ptr<engine::DesktopReachability> reachability_;
};

}  // namespace drapa::app
