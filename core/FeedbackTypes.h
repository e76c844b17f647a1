// FeedbackTypes: makes the sound, haptic, effects and time services known to content files by name.
#pragma once

namespace drapa {
void RegisterFeedbackTypes();
}
