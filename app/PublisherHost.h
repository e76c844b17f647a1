// PublisherHost: the desktop publisher host for one run, made from the command line: the
// DesktopHost (ads, analytics in DATA/analytics.jsonl, channel, server configuration) installed as
// the bridge's host, the pump that delivers its messages at the start of each frame, the build
// flags of OrboChannel, the Brask SDK's remote records, and the platform's hooks into the game.
#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class EngineLoop;
}
namespace drapa::host {
class DesktopHost;
class HostMessagePump;
}  // namespace drapa::host

namespace drapa::app {

class PublisherHost {
public:
    // `window`: a real window (pages open in the browser).
    PublisherHost(const AppOptions& options, bool window);
    ~PublisherHost();
    PublisherHost(const PublisherHost&) = delete;
    PublisherHost& operator=(const PublisherHost&) = delete;

    // Before the game's systems, so a report made this frame is heard at the start of this frame.
    // Also puts the ad overlay into the world (it must exist).
    void Install(engine::EngineLoop& loop);
    void Uninstall(engine::EngineLoop& loop);
    host::DesktopHost& host() { return *host_; }

private:
    std::unique_ptr<host::DesktopHost> host_;
    std::unique_ptr<host::HostMessagePump> pump_;
};

}  // namespace drapa::app
