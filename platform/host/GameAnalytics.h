// GameAnalytics: the game-analytics platform the glue sends design events to (errors and
// exceptions from the log). Its events go to the AnalyticsSink (on desktop the host's analytics
// record). Depends on AnalyticsSink.
#pragma once

#include <string>

#include "platform/host/AnalyticsSink.h"

namespace drapa::host {

class GameAnalytics {
public:
    static void Initialize();
    static bool IsInitialized() { return initialized_; }
    // A design event: its id ("Error", "Exception") and the message it carries.
    static void NewDesignEvent(const std::string& eventId, const std::string& message = {});
    static int eventsSent() { return sent_; }
    static void Reset();

private:
    static inline bool initialized_ = false;
    static inline int sent_ = 0;
};

}  // namespace drapa::host
