// FeedbackSwitches: the A/B switches that gate sound and button haptics for the whole game, read
// through calls the game installs (the cohort records live above the shared services). Without an
// installed call the control cohort's values answer: sounds on, button haptics off, configuration
// ready. Depends on nothing.
#pragma once

#include <functional>

namespace drapa {

struct FeedbackSwitches {
    // AbTestConfig.UseSounds: no sound effect or music plays without it.
    static inline std::function<bool()> useSounds;
    // AbTestConfig.HapticButtons: buttons vibrate only with it.
    static inline std::function<bool()> hapticButtons;
    // The boot loader has the A/B configuration (remote values applied or given up on).
    static inline std::function<bool()> configInitialized;

    static bool UseSounds() { return useSounds ? useSounds() : true; }
    static bool HapticButtons() { return hapticButtons ? hapticButtons() : false; }
    static bool ConfigInitialized() { return configInitialized ? configInitialized() : true; }

    static void Reset() {
        useSounds = {};
        hapticButtons = {};
        configInitialized = {};
    }
};

}  // namespace drapa
