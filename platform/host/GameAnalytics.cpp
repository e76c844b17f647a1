// GameAnalytics: design events with the message cut to a size a dashboard takes.
#include "platform/host/GameAnalytics.h"

namespace drapa::host {

namespace {
constexpr size_t kMaxMessageBytes = 1024;
// Cuts at a UTF-8 character boundary so the record stays valid text.
std::string Cut(const std::string& text) {
    if (text.size() <= kMaxMessageBytes) return text;
    size_t end = kMaxMessageBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
}  // namespace

void GameAnalytics::Initialize() {
    initialized_ = true;
}

void GameAnalytics::NewDesignEvent(const std::string& eventId, const std::string& message) {
    ++sent_;
    Attributes attributes{{"design", eventId}};
    if (!message.empty()) attributes["message"] = Cut(message);
    AnalyticsSink::Send("design_event", attributes);
}

void GameAnalytics::Reset() {
    initialized_ = false;
    sent_ = 0;
}

}  // namespace drapa::host
