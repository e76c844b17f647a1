// Brask: the facade's answers, the remote records and the counters.
#include "platform/Brask.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/PreferenceStore.h"
#include "platform/OrboManager.h"
#include "platform/host/AnalyticsSink.h"
#include "platform/host/BoundedFile.h"

namespace drapa {

namespace {
// 1 << 20 is 1,048,576 bytes, the limit for text passed in directly and for a file alike.
constexpr size_t kMaxRemoteBytes = 1 << 20;

// Everything the facade remembers in memory sits in one struct, so Reset can replace it with a
// single assignment.
struct State {
    bool initialized = false;
    int nextId = 0;
    std::vector<std::pair<Brask::InitId, std::function<void()>>> waiting;
    nlohmann::json remote = nlohmann::json::object();
};
State& S() {
    static State s;
    return s;
}

const char* ProviderName(AnalyticsProvider p) {
    switch (p) {
        case AnalyticsProvider::GameAnalytics: return "GameAnalytics";
        case AnalyticsProvider::Brask: return "Brask";
        case AnalyticsProvider::Mixpanel: return "Mixpanel";
    }
    return "unknown";
}
}  // namespace

Brask::InitId Brask::SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished) {
    // Ids start at 1, so 0 can stand for no subscription.
    const InitId id = ++S().nextId;
    if (S().initialized) {
        if (onInitFinished) onInitFinished();
        return id;
    }
    S().waiting.emplace_back(id, std::move(onInitFinished));
    return id;
}

void Brask::UnSubscribeOnInitFinishedEvent(InitId id) {
    auto& w = S().waiting;
    // An id that is unknown or has already run matches nothing and leaves the list as it was.
    w.erase(std::remove_if(w.begin(), w.end(), [id](const auto& e) { return e.first == id; }), w.end());
}

void Brask::CompleteInitialization() {
    if (S().initialized) return;
    // Set before the callbacks run: a subscription made inside one is answered at once, and a
    // nested call to this method returns immediately.
    S().initialized = true;
    // A one-time event: the list is taken before running, so callbacks may subscribe or unsubscribe.
    auto waiting = std::move(S().waiting);
    // A moved-from vector has unspecified contents, hence the explicit clear. Unsubscribing during
    // the loop does not reach the local list, so a callback already taken still runs.
    S().waiting.clear();
    for (auto& [id, fn] : waiting)
        if (fn) fn();
}

bool Brask::IsInitialized() {
    return S().initialized;
}

// A successful delivery replaces the whole set, so records missing from the new text are gone; a
// refused one leaves the previous set in place.
bool Brask::SetRemoteConfig(std::string_view jsonText, std::string_view source) {
    const std::string src(source);
    if (jsonText.size() > kMaxRemoteBytes) {
        engine::Log::Error("remote config " + src + ": larger than 1 MB; defaults kept");
        return false;
    }
    // The false argument turns exceptions off; bad text comes back as a discarded value, tested
    // next.
    nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("remote config " + src + ": not a JSON object; defaults kept");
        return false;
    }
    nlohmann::json kept = nlohmann::json::object();
    for (auto& [name, part] : root.items()) {
        // One bad record doesn't spoil the rest: {"A":{"x":1},"B":3} delivers A, logs B and still
        // returns true.
        if (!part.is_object()) {
            engine::Log::Error("remote config " + src + ":" + name + ": expected an object; record kept");
            continue;
        }
        kept[name] = std::move(part);
    }
    S().remote = std::move(kept);
    return true;
}

bool Brask::LoadRemoteConfigFile(const std::string& path) {
    const std::optional<std::string> text = host::ReadFileAtMost(path, kMaxRemoteBytes);
    if (!text) {
        engine::Log::Error("remote config " + path + ": cannot be read; defaults kept");
        return false;
    }
    const bool ok = SetRemoteConfig(*text, path);
    if (ok) engine::Log::Info("remote config " + path + " delivered");
    return ok;
}

bool Brask::HasItem(const std::string& typeName) {
    return FindItem(typeName) != nullptr;
}

// The pointer leads into the live records, so use it at once and don't keep it across a new
// delivery or Reset.
const nlohmann::json* Brask::FindItem(const std::string& typeName) {
    auto it = S().remote.find(typeName);
    return it == S().remote.end() ? nullptr : &*it;
}

void Brask::OnGameStarted(const std::string& levelNumber, const Properties*) {
    OrboManager::TrackGameStart(levelNumber);
}

void Brask::OnGameFinished(bool levelComplete, float, const std::string& levelNumber, const Properties*) {
    OrboManager::TrackGameEnd(levelComplete, levelNumber);
}

void Brask::TrackCustomEvent(const std::string& eventName, const Properties& eventProperties, const std::string& type,
                             const std::vector<AnalyticsProvider>& analyticsProviders) {
    host::Attributes attributes(eventProperties.begin(), eventProperties.end());
    // Assigned after the copy, so "category" and "providers" replace event properties of the same
    // name.
    attributes["category"] = type;
    std::string providers;
    // GameAnalytics and Mixpanel give "GameAnalytics,Mixpanel"; an empty list gives an empty
    // string.
    for (AnalyticsProvider p : analyticsProviders)
        providers += (providers.empty() ? "" : ",") + std::string(ProviderName(p));
    attributes["providers"] = providers;
    host::AnalyticsSink::Send(eventName, attributes);
}

void Brask::ShowInterstitial(std::function<void()> onComplete, bool, const std::string&) {
    if (onComplete) onComplete();
}

void Brask::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string&) {
    if (onComplete) onComplete(true);
}

void Brask::SetInterstitialAdsDisplayConditions(int, int, int, int) {}

void Brask::RequestGdprApplicability(std::function<void(bool)> callback) {
    if (callback) callback(true);
}

int Brask::GetGameCount() {
    return engine::PreferenceStore::Global().GetInt(kGameCountKey, 0);
}

int Brask::GetSuccessfulGameCount() {
    return engine::PreferenceStore::Global().GetInt(kSuccessfulGameCountKey, 0);
}

float Brask::GetWinRate() {
    const int g = GetGameCount();
    const int s = GetSuccessfulGameCount();
    // Avoids dividing by zero and also covers a negative stored count.
    if (g <= 0) return 0.0f;
    // The two counters are stored separately, so the ratio is bounded: 7 wins in 10 games give
    // 0.7, 12 in 10 give 1.
    return std::clamp(float(s) / float(g), 0.0f, 1.0f);
}

// Waiting callbacks are dropped without being run and ids restart at 1, so earlier ids must not be
// used again. The stored game counters live in PreferenceStore and stay.
void Brask::Reset() {
    S() = State{};
}

}  // namespace drapa
