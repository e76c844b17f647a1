// GameApp: sets up the engine and the game from the options (data folder, preference store, content,
// types, scenes), boots into the boot scene and runs the frame loop until a frame limit or a quit.
// Tests run the same game in steps (Start, Step).
#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class World;
class EngineLoop;
class ScriptedInputSource;
}  // namespace engine

namespace drapa::host {
class DesktopHost;
}

namespace drapa::app {

class Bot;
class EngineSystems;
class Presentation;
class PublisherHost;

class GameApp {
public:
    explicit GameApp(const AppOptions& options);
    ~GameApp();

    // Returns the process exit status.
    int Run();

    // Run in steps, for tests: Start boots (and puts the bot in, when asked); Step runs frames of
    // 1/60 s until a quit. The scripted finger and the desktop host are the tests' hands.
    bool Start();
    void Step(int frames);
    // The game quit (from itself, or the window was closed); Step runs no more frames.
    bool quit() const;
    engine::ScriptedInputSource* finger();
    host::DesktopHost& host();
    Bot* bot() { return bot_.get(); }

private:
    bool Boot();
    void ToggleConnection();

    AppOptions options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::EngineLoop> loop_;
    std::unique_ptr<EngineSystems> systems_;
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<PublisherHost> publisher_;
    std::unique_ptr<Bot> bot_;
    bool windowClosed_ = false;
    int sceneListener_ = 0;
};

}  // namespace drapa::app
