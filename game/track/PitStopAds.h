// PitStopAds: the ad calls a pit stop makes (an interstitial or a rewarded video), as one small seam
// the publisher facade fills in. Unset calls mean no ad service: nothing is available, and the lane
// is then taken without an ad. Depends on nothing but the standard library.
#pragma once

#include <functional>
#include <string>

namespace drapa {

struct PitStopAds {
    static inline std::function<bool()> isInterstitialAvailable;
    // onComplete once the ad is over.
    static inline std::function<void(std::function<void()> onComplete, bool ignoreConditions,
                                     const std::string& interstitialType)>
        showInterstitial;
    static inline std::function<bool()> isRewardedVideoAvailable;
    // onComplete(watched) once the video is over.
    static inline std::function<void(std::function<void(bool watched)> onComplete, const std::string& rewardedType)>
        showRewardedVideo;

    static bool InterstitialReady() { return showInterstitial && isInterstitialAvailable && isInterstitialAvailable(); }
    static bool RewardedVideoReady() {
        return showRewardedVideo && isRewardedVideoAvailable && isRewardedVideoAvailable();
    }
    static void Reset() {
        isInterstitialAvailable = {};
        showInterstitial = {};
        isRewardedVideoAvailable = {};
        showRewardedVideo = {};
    }
};

}  // namespace drapa
