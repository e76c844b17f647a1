// DesktopHost: the host methods, the ad clock and the desktop's files.
#include "platform/host/DesktopHost.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Resources.h"
#include "platform/host/AnalyticsSink.h"
#include "platform/host/BoundedFile.h"

namespace drapa::host {

namespace {
// Answers the game's calls by method name and plays ads on a simulated clock. Call is the entry
// point; OpenAd fills showing_, BeginFrame moves the clock, and EndShowing, reached from
// BeginFrame or Skip, clears the ad and sends its result through Report. IsLoaded remembers each
// position's load draw in loaded_ until a full-screen ad of that position ends. Events from Call
// and from the AnalyticsSink meet in Record. BeginFrame must run every frame, or ads never end by
// themselves and empty loads are never retried.
constexpr size_t kMaxConfigBytes = 1 << 20;
constexpr size_t kMaxConfigKeys = 1024;
constexpr size_t kMaxValueBytes = 4096;
constexpr const char* kDefaultServerConfig = "platform/server_config.json";

// A missing argument reads as empty text. The static string keeps the returned reference valid in
// that case; otherwise it points into args.
const std::string& Arg(const std::vector<std::string>& args, size_t i) {
    static const std::string empty;
    return i < args.size() ? args[i] : empty;
}

// A screen coordinate: anything unreadable, not finite or beyond any screen reads as 0.
float ParseFloat(const std::string& text) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Only the leading number counts, so "12px" gives 12, while "1e6" is beyond the bound and
    // gives 0.
    return ec == std::errc() && std::isfinite(v) && std::fabs(v) <= 1e5f ? v : 0.0f;
}

// ok tells whether the text as a whole was usable. It is true even when single keys were skipped,
// and an empty object is a valid config.
std::map<std::string, std::string> ParseServerConfig(const std::string& text, const std::string& source, bool& ok) {
    std::map<std::string, std::string> out;
    ok = false;
    if (text.size() > kMaxConfigBytes) {
        engine::Log::Error("server config " + source + ": larger than 1 MB; not used");
        return out;
    }
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("server config " + source + ": not a JSON object of key -> text; not used");
        return out;
    }
    for (const auto& [key, value] : root.items()) {
        if (out.size() >= kMaxConfigKeys) {
            engine::Log::Error("server config " + source + ": more than 1024 keys; the rest ignored");
            break;
        }
        // Numbers keep their JSON spelling, so 3 becomes "3".
        std::string text = value.is_string() ? value.get<std::string>() : value.is_number() ? value.dump() : "";
        // The type is tested again because an empty string is a valid value, while the "" given to
        // other types is not.
        if (!(value.is_string() || value.is_number()) || text.size() > kMaxValueBytes) {
            engine::Log::Error("server config " + source + ": \"" + key + "\" is not a short text; ignored");
            continue;
        }
        out[key] = std::move(text);
    }
    ok = true;
    return out;
}
}  // namespace

// analytics_ and random_ are built from options_, so options_ must stay declared before them in
// the class. The same seed gives the same sequence of draws.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)),
      analytics_(std::make_unique<AnalyticsLog>(options_.analyticsPath, options_.analyticsStdout)),
      random_(options_.seed) {
    // The sink is shared by the whole process and holds this, so the host must stay at its address
    // until the destructor clears it.
    AnalyticsSink::Set([this](const std::string& event, const Attributes& attributes) { Record(event, attributes); });
}

DesktopHost::~DesktopHost() {
    AnalyticsSink::Set({});
}

// Joins seven fields with '#', in an order the receiver depends on. A first report of a finished
// rewarded ad at ecpm 10 reads "double_mfzs#0#10.00#desktop-1#desktop#video#t1".
std::string DesktopHost::FormatReport(const std::string& position, int result, double ecpm, const std::string& sid,
                                      const std::string& agent, const std::string& openType,
                                      const std::string& tradeId) {
    char ecpmText[32];
    std::snprintf(ecpmText, sizeof ecpmText, "%.2f", ecpm);
    return position + "#" + std::to_string(result) + "#" + ecpmText + "#" + sid + "#" + agent + "#" + openType +
           "#" + tradeId;
}

// Certain outcomes return before touching random_, so positions with fill 1 and failure 0 do not
// shift the draws of others.
bool DesktopHost::Draw(double chance) {
    if (chance >= 1.0) return true;
    if (chance <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < chance;
}

bool DesktopHost::IsLoaded(const std::string& position) {
    // Whether an ad is loaded is drawn once per load, so asking twice answers the same; a load that
    // came back empty is tried again later, else a fill below 1 would leave a position dry for good.
    auto it = loaded_.find(position);
    if (it == loaded_.end() || (!it->second.loaded && clock_ >= it->second.retryAt)) {
        const bool loaded = Draw(options_.ads.For(position).fill);
        // Replaces an earlier empty load. A loaded entry needs no retry time; it stays until
        // EndShowing erases it. Native positions never get there, so once loaded they stay loaded.
        it = loaded_.insert_or_assign(position, Load{loaded, loaded ? kNever : clock_ + kReloadSeconds}).first;
    }
    return it->second.loaded;
}

void DesktopHost::Record(const std::string& event, const Attributes& attributes) {
    analytics_->Append(clock_, event, attributes);
    // Drops the oldest event, so recent_ never grows beyond kRecentEvents.
    if (recent_.size() >= kRecentEvents) recent_.pop_front();
    recent_.push_back({event, attributes});
}

// Counts only within the recent events, so it is not a total for the run and can go down.
int DesktopHost::CountEvents(const std::string& name) const {
    int n = 0;
    for (const Event& e : recent_)
        n += e.name == name ? 1 : 0;
    return n;
}

// Dispatches on the method name. Results go back as text, and methods without a result return an
// empty string, as does an unknown name after a warning.
std::string DesktopHost::Call(std::string_view method, const std::vector<std::string>& args) {
    const std::string& a0 = Arg(args, 0);
    if (method == "isAdReady") return FromBool(IsLoaded(a0));
    if (method == "openAd") {
        OpenAd(a0);
        return {};
    }
    // Removes a banner or native slot only; a full-screen ad that is playing goes on.
    if (method == "closeAd") {
        slots_.erase(a0);
        return {};
    }
    if (method == "openYsAd") {
        // width, height, x, y, position
        const std::string& position = Arg(args, 4);
        if (!IsLoaded(position)) {
            engine::Log::Info("host: no native ad loaded for " + position);
            return {};
        }
        // Reorders the arguments to x, y, width, height: "300", "200", "10", "20" become {10, 20,
        // 300, 200}.
        slots_[position] = {ParseFloat(Arg(args, 2)), ParseFloat(Arg(args, 3)), ParseFloat(a0), ParseFloat(Arg(args, 1))};
        return {};
    }
    if (method == "isAdBeOpenInLevel") {
        int level = 0;
        const std::string& text = Arg(args, 1);
        // Unreadable text leaves level at 0, which is below the default fromLevel of 1, so the
        // answer is then false.
        std::from_chars(text.data(), text.data() + text.size(), level);
        return FromBool(level >= options_.ads.For(a0).fromLevel);
    }
    if (method == "TJCustomEvent") {
        Attributes attributes;
        if (!Arg(args, 1).empty()) {
            // Parsing does not throw; bad text gives a value that is not an object. The event is
            // then still recorded, without attributes.
            const nlohmann::json parsed = nlohmann::json::parse(Arg(args, 1), nullptr, false);
            if (parsed.is_object()) {
                for (const auto& [k, v] : parsed.items())
                    attributes[k] = v.is_string() ? v.get<std::string>() : v.dump();
            } else {
                engine::Log::Warning("host: TJCustomEvent " + a0 + ": attributes are not a JSON object");
            }
        }
        Record(a0, attributes);
        return {};
    }
    if (method == "startLevel" || method == "finishLevel" || method == "failLevel") {
        Attributes attributes{{"level", a0}};
        if (args.size() > 1) attributes["text"] = args[1];
        Record(std::string(method), attributes);
        return {};
    }
    if (method == "getChannel") return options_.channel;
    if (method == "initGameConfig") {
        // The config is in place before the callback is posted, so its receiver can call
        // getConfigValue at once.
        const bool ok = LoadServerConfig();
        HostMessages::Post("CoreManager", "GameConfigCallBack", FromBool(ok));
        return {};
    }
    if (method == "getConfigValue") {
        auto it = serverConfig_.find(a0);
        // A missing key and a key with an empty value look the same to the caller.
        return it == serverConfig_.end() ? std::string() : it->second;
    }
    if (method == "isSupportExit") return FromBool(false);
    if (method == "openExitGame") {
        engine::Log::Info("host: no exit dialog on desktop");
        return {};
    }
    if (method == "openPrivacyPolicy") {
        OpenPage("privacy_policy.html");
        return {};
    }
    if (method == "openUserAgreementByWeb") {
        OpenPage("user_agreement.html");
        return {};
    }
    if (method == "openMoreGame") {
        OpenPage("more_games.html");
        return {};
    }
    if (method == "init") return {};
    engine::Log::Warning("host: unknown method " + std::string(method));
    return {};
}

// Banner and native positions leave without a report. Every other request ends in exactly one
// report unless the host goes away first: 1 when another ad is playing, -1 when nothing is loaded,
// else the result from EndShowing.
void DesktopHost::OpenAd(const std::string& position) {
    const AdKind kind = AdPolicy::KindOf(position);
    if (kind == AdKind::Banner) {
        // Along the bottom edge, the usual banner place; the overlay knows the window's width.
        slots_[position] = {0, 0, 0, 0};
        return;
    }
    if (kind == AdKind::Native) {
        engine::Log::Warning("host: " + position + " is a native ad; open it with openYsAd");
        return;
    }
    if (showing_) {
        engine::Log::Warning("host: " + position + " asked while " + showing_->position + " plays; it fails");
        Report(position, 1, kind);
        return;
    }
    if (!IsLoaded(position)) {
        Report(position, -1, kind);
        return;
    }
    const AdPositionPolicy& p = options_.ads.For(position);
    // Failure is drawn now but reported only when the ad ends, so a failing ad plays like any
    // other.
    showing_ = ShowingAd{position, kind, p.watchSeconds, 0.0f, Draw(p.failure)};
    engine::Log::Info("host: showing " + std::string(AdKindName(kind)) + " " + position);
}

void DesktopHost::BeginFrame(float unscaledDeltaTime) {
    // Runs with no ad showing too, since load retries and event times use this clock.
    clock_ += double(unscaledDeltaTime);
    if (!showing_) return;
    showing_->elapsed += unscaledDeltaTime;
    // A watch time of 0 ends the ad on the first frame after it opened.
    if (showing_->elapsed >= showing_->watchSeconds) EndShowing(showing_->fails ? 1 : 0);
}

void DesktopHost::Skip() {
    if (!showing_) return;
    // Only a rewarded ad loses by being cut short: skipped at 5 of 15 seconds it reports 1, while
    // an interstitial closed that early reports 0 unless it was drawn to fail.
    const bool cutShort = showing_->kind == AdKind::Rewarded && showing_->elapsed < showing_->watchSeconds;
    EndShowing(cutShort || showing_->fails ? 1 : 0);
}

// Needs an ad in showing_; both callers make sure of that.
void DesktopHost::EndShowing(int result) {
    // Copied because reset destroys the original. Clearing comes before Report, so whatever the
    // report sets off finds no ad playing.
    const ShowingAd ad = *showing_;
    showing_.reset();
    // The next ad of this position is a new load.
    loaded_.erase(ad.position);
    Report(ad.position, result, ad.kind);
}

void DesktopHost::Report(const std::string& position, int result, AdKind kind) {
    ++reports_;
    // Raised before use, so ids start at 1; both ids in a report carry the same number.
    ++tradeCounter_;
    const std::string report = FormatReport(position, result, options_.ads.For(position).ecpm,
                                            "desktop-" + std::to_string(tradeCounter_), "desktop",
                                            AdKindName(kind), "t" + std::to_string(tradeCounter_));
    HostMessages::Post("ADManager", "VideoCallBack", report);
}

// An empty option means the packaged file. On any failure the values loaded earlier stay in
// serverConfig_ and the result is false.
bool DesktopHost::LoadServerConfig() {
    std::string text;
    std::string source = options_.serverConfigFile;
    if (source.empty()) {
        source = kDefaultServerConfig;
        auto packaged = engine::Resources::ReadText(kDefaultServerConfig);
        if (!packaged) {
            engine::Log::Error(std::string("server config: the packaged ") + kDefaultServerConfig + " cannot be read");
            return false;
        }
        text = std::move(*packaged);
    } else {
        std::optional<std::string> file = ReadFileAtMost(source, kMaxConfigBytes);
        if (!file) {
            engine::Log::Error("server config " + source + ": cannot be read");
            return false;
        }
        text = std::move(*file);
    }
    bool ok = false;
    auto values = ParseServerConfig(text, source, ok);
    // Replaces the whole map, so keys absent from the new config disappear.
    if (ok) serverConfig_ = std::move(values);
    return ok;
}

void DesktopHost::OpenPage(const std::string& page) {
    const std::string relative = "pages/" + page;
    if (!engine::Resources::Exists(relative)) {
        engine::Log::Error("host: the page " + relative + " is not packaged");
        return;
    }
    std::error_code ec;
    // A file URL needs the full path, and the content root may be relative.
    const std::filesystem::path file =
        std::filesystem::absolute(std::filesystem::path(engine::Resources::contentRoot()) / relative, ec);
    const std::string url = "file://" + file.string();
    // Without a window nothing is opened; the URL is only logged.
    if (!options_.window) {
        engine::Log::Info("host: would open " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Error("host: cannot open " + url + ": " + SDL_GetError());
}

}  // namespace drapa::host
