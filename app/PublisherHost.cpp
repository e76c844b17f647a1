// PublisherHost: the desktop host's set-up from the options.
#include "app/PublisherHost.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/EngineLoop.h"
#include "platform/Brask.h"
#include "platform/OrboChannel.h"
#include "platform/PlatformTypes.h"
#include "platform/host/DesktopAdOverlay.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostMessagePump.h"

namespace drapa::app {

PublisherHost::PublisherHost(const AppOptions& options, bool window) {
    host::HostMessages::Reset();
    host::DesktopHostOptions h;
    h.channel = options.channel;
    if (!options.ads.empty()) h.ads = host::AdPolicy::LoadFile(options.ads);
    h.serverConfigFile = options.serverConfig;
    h.analyticsPath = engine::Application::persistentDataPath() + "/analytics.jsonl";
    h.analyticsStdout = options.analyticsStdout;
    h.window = window;
    h.seed = options.seed.value_or(1);
    host_ = std::make_unique<host::DesktopHost>(std::move(h));
    pump_ = std::make_unique<host::HostMessagePump>();
    host::HostApplication::SetCurrent(host_.get());

    OrboChannel::overrides = {};
    if (options.reviewBuild) OrboChannel::overrides.isPingCe = true;
    if (options.testBuild) OrboChannel::overrides.isTest = true;

    Brask::Reset();
    if (!options.remoteConfig.empty()) Brask::LoadRemoteConfigFile(options.remoteConfig);
    // The SDK behind the facade has nothing to wait for on desktop.
    Brask::CompleteInitialization();
    InstallPlatformHooks();
}

PublisherHost::~PublisherHost() {
    host::HostApplication::SetCurrent(nullptr);
    host::HostMessages::Reset();
}

void PublisherHost::Install(engine::EngineLoop& loop) {
    loop.AddSystem(host_.get());
    loop.AddSystem(pump_.get());
    // Headless too: the bot meets the same panel in front of the game that a player does.
    host::DesktopAdOverlay::Create(*host_);
}

void PublisherHost::Uninstall(engine::EngineLoop& loop) {
    loop.RemoveSystem(pump_.get());
    loop.RemoveSystem(host_.get());
}

}  // namespace drapa::app
