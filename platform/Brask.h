// Brask: the static facade of the publisher's analytics and advertising SDK. In this edition it
// answers ads and consent itself (interstitials complete at once, rewarded videos are always
// available and grant at once, banners and cross-promotion do nothing), forwards game start and
// end reports to OrboManager, hands custom events to the analytics record, and serves the remote
// configuration records (on desktop from the --remote-config file). Its stored counters
// "Brask_GameCount" and "Brask_SuccessfulGameCount" give the win rate difficulty reads.
// Callbacks answered by the facade run before the call returns.
// Depends on OrboManager, engine/runtime/JsonRecord, PreferenceStore.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/JsonRecord.h"

namespace drapa {

enum class AnalyticsProvider { GameAnalytics, Brask, Mixpanel };

class Brask {
public:
    static constexpr const char* kGameCountKey = "Brask_GameCount";
    static constexpr const char* kSuccessfulGameCountKey = "Brask_SuccessfulGameCount";
    using Properties = std::map<std::string, std::string>;

    static bool IsChinaApp() { return true; }

    // Initialisation of the SDK behind the facade.
    using InitId = int;
    // Runs at once if the SDK has finished; otherwise once when it finishes. The id unsubscribes.
    static InitId SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished);
    static void UnSubscribeOnInitFinishedEvent(InitId id);
    // The SDK is ready: runs the waiting callbacks once. Later calls do nothing.
    static void CompleteInitialization();
    static bool IsInitialized();

    // Remote configuration: the records delivered for the player's cohort, keyed by record type name.
    // Malformed text is logged and delivers nothing (every record keeps its defaults).
    static bool SetRemoteConfig(std::string_view jsonText, std::string_view source);
    static bool LoadRemoteConfigFile(const std::string& path);
    static bool HasItem(const std::string& typeName);
    // Delivers `record` as the remote record of its type, in place of what was delivered (a tester's
    // --cohort is the cohort the server would have put the player in).
    template <class T>
    static void SetItem(const T& record) {
        SetItemJson(T::kTypeName, nlohmann::json::parse(engine::ToJson(record)));
    }
    static void SetItemJson(const std::string& typeName, nlohmann::json record);
    // The delivered record of type T over T's defaults, or T's defaults when none was delivered.
    template <class T>
    static T GetItemOrDefault() {
        T item{};
        if (const nlohmann::json* part = FindItem(T::kTypeName))
            engine::FromJsonOverwrite(part->dump(), item, std::string("remote ") + T::kTypeName);
        return item;
    }

    // Game reports, forwarded to the Orbo glue.
    static void OnGameStarted(const std::string& levelNumber, const Properties* eventProperties = nullptr);
    static void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                               const Properties* eventProperties = nullptr);
    static void TrackCustomEvent(const std::string& eventName, const Properties& eventProperties,
                                 const std::string& type, const std::vector<AnalyticsProvider>& analyticsProviders);

    // Ads, answered here.
    static void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions = false,
                                 const std::string& interstitialType = {});
    static bool IsInterstitialAvailable() { return true; }
    static bool IsRewardedVideoAvailable() { return true; }
    static void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType = {});
    static void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                    int delayInSecondsBetweenInterstitialAds,
                                                    int maxGamesBetweenInterstitialAds,
                                                    int delayInSecondsBetweenRewardedVideoAndInterstitial);
    static void ShowBanner() {}
    static void HideBanner() {}
    static void ShowCrossPromo() {}
    static void HideCrossPromo() {}

    // Consent.
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed) {}
    static void RequestGdprApplicability(std::function<void(bool)> callback);

    // The SDK's stored counters and the win rate: min(1, wins / games), 0 without games.
    static int GetGameCount();
    static int GetSuccessfulGameCount();
    static float GetWinRate();

    // A fresh SDK: not initialised, nothing delivered (tests, a new game).
    static void Reset();

private:
    static const nlohmann::json* FindItem(const std::string& typeName);
};

}  // namespace drapa
