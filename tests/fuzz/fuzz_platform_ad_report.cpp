// Fuzzes the host's seven-field ad report: any text either parses into exactly seven fields (six
// separators, none inside a field, the text fields unchanged) or is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ADParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto p = drapa::Orbo::ADParam::Parse(text, &error);
    if (!p) {
        if (error.empty()) std::abort();
        return 0;
    }
    size_t separators = 0;
    for (char c : text)
        separators += c == '#' ? 1 : 0;
    if (separators != 6 || p->GetPositionName().empty() || text.size() > drapa::Orbo::ADParam::kMaxReportBytes)
        std::abort();
    const std::string tail = "#" + p->GetEcpm() + "#" + p->GetSid() + "#" + p->GetAgentName() + "#" +
                             p->GetOpenType() + "#" + p->GetTradeId();
    if (text.substr(0, p->GetPositionName().size() + 1) != p->GetPositionName() + "#") std::abort();
    if (text.substr(text.size() - tail.size()) != tail) std::abort();
    return 0;
}
