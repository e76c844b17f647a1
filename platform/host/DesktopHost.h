// DesktopHost: the desktop's stand-in for the Android host application, behind the same method
// names, so the game cannot tell them apart. Ads follow an AdPolicy on the frame clock it is given
// (the same in a window and headless, so the bot and tests see the same reports), every ad ends
// with the seven-field report posted to "ADManager.VideoCallBack"; analytics go to an
// AnalyticsLog; the channel, build flags and server configuration come from options and files;
// web pages are packaged files opened in the desktop's browser (only logged headless).
// A frame system: BeginFrame advances the ad on screen. The window's overlay reads and drives the
// ad through showing() / Skip(). Depends on HostApplication, AdPolicy, AnalyticsLog, GameAnalytics.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/FrameSystem.h"
#include "platform/host/AdPolicy.h"
#include "platform/host/AnalyticsLog.h"
#include "platform/host/HostApplication.h"

namespace drapa::host {

struct DesktopHostOptions {
    std::string channel = "normal";
    AdPolicy ads;                  // AdPolicy::LoadFile(--ads FILE), or the default
    std::string serverConfigFile;  // --server-config; empty: the content's platform/server_config.json
    std::string analyticsPath;     // empty: nothing written
    bool analyticsStdout = false;
    bool window = false;           // pages open in the browser; headless they are only logged
    uint32_t seed = 1;             // the fill and failure draws
};

// A full-screen ad being watched.
struct ShowingAd {
    std::string position;
    AdKind kind = AdKind::Interstitial;
    float watchSeconds = 0.0f;
    float elapsed = 0.0f;
    bool fails = false;  // drawn when it opened
    float remaining() const { return watchSeconds > elapsed ? watchSeconds - elapsed : 0.0f; }
};

// A banner or native ad on screen, in screen pixels (origin bottom-left).
struct AdSlot {
    float x = 0, y = 0, width = 0, height = 0;
};

class DesktopHost final : public HostApplication, public engine::FrameSystem {
public:
    explicit DesktopHost(DesktopHostOptions options);
    ~DesktopHost() override;

    std::string Call(std::string_view method, const std::vector<std::string>& args) override;
    void BeginFrame(float unscaledDeltaTime) override;

    // The overlay's side.
    const std::optional<ShowingAd>& showing() const { return showing_; }
    // The player closed the ad: a rewarded video cut short fails (result 1), anything else ends
    // as if watched to its end.
    void Skip();
    // A tester's hand on the fill: the position now has (or has not) an ad loaded, until it shows.
    void SetLoaded(const std::string& position, bool loaded) { loaded_[position] = {loaded, kNever}; }
    // A position found without an ad tries a new load after this long, as an SDK keeps loading.
    static constexpr double kReloadSeconds = 10.0;
    const std::map<std::string, AdSlot>& slots() const { return slots_; }

    // Numbers tests and the bot's summary read.
    int reportsPosted() const { return reports_; }
    const std::map<std::string, std::string>& serverConfig() const { return serverConfig_; }
    AnalyticsLog& analytics() { return *analytics_; }
    // The latest analytics events (at most kRecentEvents), oldest first.
    struct Event {
        std::string name;
        Attributes attributes;
    };
    static constexpr size_t kRecentEvents = 256;
    const std::deque<Event>& recentEvents() const { return recent_; }
    int CountEvents(const std::string& name) const;
    double clock() const { return clock_; }

    // "positionName#result#ecpm#sid#agentName#openType#tradeId"
    static std::string FormatReport(const std::string& position, int result, double ecpm, const std::string& sid,
                                    const std::string& agent, const std::string& openType,
                                    const std::string& tradeId);

private:
    bool IsLoaded(const std::string& position);
    void OpenAd(const std::string& position);
    void EndShowing(int result);
    void Report(const std::string& position, int result, AdKind kind);
    void Record(const std::string& event, const Attributes& attributes);
    bool LoadServerConfig();
    void OpenPage(const std::string& page);
    bool Draw(double chance);

    DesktopHostOptions options_;
    std::unique_ptr<AnalyticsLog> analytics_;
    std::mt19937 random_;
    std::deque<Event> recent_;
    struct Load {
        bool loaded = false;
        double retryAt = 0.0;  // an empty load is drawn again from then on
    };
    static constexpr double kNever = 1e300;
    std::map<std::string, Load> loaded_;
    std::optional<ShowingAd> showing_;
    std::map<std::string, AdSlot> slots_;
    std::map<std::string, std::string> serverConfig_;
    double clock_ = 0.0;
    int reports_ = 0;
    int tradeCounter_ = 0;
};

}  // namespace drapa::host
