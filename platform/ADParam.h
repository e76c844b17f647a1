// ADResult and ADParam: the outcome of an ad and the seven fields of the host's report
//   "positionName#result#ecpm#sid#agentName#openType#tradeId".
// Parsing is strict: exactly seven fields, a result that is a whole number, a bounded size; anything
// else is refused with the reason, so a broken host report never reaches a callback.
// Depends on nothing but the standard library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drapa::Orbo {

enum class ADResult : int { NotReady = -1, Success = 0, Failed = 1 };

class ADParam {
public:
    static constexpr size_t kFieldCount = 7;
    static constexpr size_t kMaxReportBytes = 4096;

    ADParam() = default;

    const std::string& GetPositionName() const { return positionName_; }
    int GetResult() const { return result_; }
    const std::string& GetEcpm() const { return ecpm_; }
    const std::string& GetSid() const { return sid_; }
    const std::string& GetAgentName() const { return agentName_; }
    const std::string& GetOpenType() const { return openType_; }
    const std::string& GetTradeId() const { return tradeId_; }

    // Null with `error` set when the report is malformed.
    static std::optional<ADParam> Parse(std::string_view report, std::string* error = nullptr);

private:
    std::string positionName_;
    int result_ = int(ADResult::NotReady);
    std::string ecpm_, sid_, agentName_, openType_, tradeId_;
};

}  // namespace drapa::Orbo
