// FeedbackServices: connects the game to the shared feedback services and the HUD: the A/B
// switches for sound and button haptics, the player code's sound, haptic, score and "+1" calls,
// the level controller's score reads, the effects service's text pop-ups and the hit feedback.
#pragma once

namespace drapa {
void InstallFeedbackServices();
}
