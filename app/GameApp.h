// GameApp: sets up the engine and the game from the options (data folder, preference store, content,
// types, scenes), boots into the boot scene and runs the frame loop until a frame limit or a quit.
#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class World;
class EngineLoop;
}  // namespace engine

namespace drapa::app {

class EngineSystems;
class Presentation;
class PublisherHost;

class GameApp {
public:
    explicit GameApp(const AppOptions& options);
    ~GameApp();

    // Returns the process exit status.
    int Run();

private:
    bool Boot();
    void ToggleConnection();

    AppOptions options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::EngineLoop> loop_;
    std::unique_ptr<EngineSystems> systems_;
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<PublisherHost> publisher_;
};

}  // namespace drapa::app
