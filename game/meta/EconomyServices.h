// EconomyServices: what the wallet, the upgrades and the offline gift need from the publisher glue
// (build flavour, rewarded videos, native ads, floating notices, analytics, the refresh event). Each
// is an optional call the glue installs; until it does, the answers are those of a normal build with
// no ad ready, so every flow shows its not-ready path. Depends on nothing but the standard library.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace drapa {

struct EconomyServices {
    // OrboChannel.isPingCe || OrboChannel.isTest: review and test builds start with 99999 diamonds.
    static inline std::function<bool()> isReviewOrTestBuild;
    // OrboManager.IsADReady(position, true).
    static inline std::function<bool(const std::string& position)> isADReady;
    // OrboManager.ShowRewardVideo(position, onComplete): grants only in onComplete(true).
    static inline std::function<void(const std::string& position, std::function<void(bool)> onComplete)>
        showRewardVideo;
    // OrboManager.ShowFloatText: the short notice strip ("钻石不足!").
    static inline std::function<void(const std::string& text)> showFloatText;
    static inline std::function<void()> showNativeAd;
    static inline std::function<void()> hideNativeAd;
    // An analytics event with its attributes ("upgrade", {"number": "3"}).
    static inline std::function<void(const std::string& event, const std::map<std::string, std::string>&)>
        sendEvent;

    static bool IsReviewOrTestBuild() { return isReviewOrTestBuild && isReviewOrTestBuild(); }
    static bool IsADReady(const std::string& position) { return isADReady && isADReady(position); }
    // Without a video service the answer is a refusal, at once.
    static void ShowRewardVideo(const std::string& position, std::function<void(bool)> onComplete) {
        if (showRewardVideo) {
            showRewardVideo(position, std::move(onComplete));
        } else if (onComplete) {
            onComplete(false);
        }
    }
    static void ShowFloatText(const std::string& text) {
        if (showFloatText) showFloatText(text);
    }
    static void ShowNativeAd() {
        if (showNativeAd) showNativeAd();
    }
    static void HideNativeAd() {
        if (hideNativeAd) hideNativeAd();
    }
    static void SendEvent(const std::string& event, const std::map<std::string, std::string>& attributes) {
        if (sendEvent) sendEvent(event, attributes);
    }
    static void Reset() {
        isReviewOrTestBuild = {};
        isADReady = {};
        showRewardVideo = {};
        showFloatText = {};
        showNativeAd = {};
        hideNativeAd = {};
        sendEvent = {};
    }
};

}  // namespace drapa
