// AnalyticsLog: O_APPEND and one write() per line; a failing disk is reported once, not per event.
#include "platform/host/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace drapa::host {

AnalyticsLog::AnalyticsLog(std::string path, bool echoStdout) : path_(std::move(path)), echo_(echoStdout) {
    if (path_.empty()) return;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) engine::Log::Error("analytics: cannot open " + path_ + ": " + std::strerror(errno));
}

AnalyticsLog::~AnalyticsLog() {
    if (fd_ >= 0) ::close(fd_);
}

std::string AnalyticsLog::FormatLine(double time, const std::string& event, const Attributes& attributes) {
    nlohmann::ordered_json line = {{"time", double(int64_t(time * 1000.0)) / 1000.0}, {"event", event},
                           {"attributes", nlohmann::ordered_json::object()}};
    for (const auto& [key, value] : attributes)
        line["attributes"][key] = value;
    // Texts from the game are meant to be UTF-8; a stray byte must not break the line for readers.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void AnalyticsLog::Append(double time, const std::string& event, const Attributes& attributes) {
    const std::string line = FormatLine(time, event, attributes);
    if (echo_) {
        std::fwrite(("analytics " + line).data(), 1, line.size() + 10, stdout);
        std::fflush(stdout);
    }
    if (fd_ < 0) return;
    const ssize_t n = ::write(fd_, line.data(), line.size());
    if (n == ssize_t(line.size())) {
        ++lines_;
        failed_ = false;
        return;
    }
    // Close a torn line so the next one still reads as its own line.
    if (n > 0) (void)!::write(fd_, "\n", 1);
    // Marked before logging: the error line itself becomes an event that comes back here.
    const bool first = !failed_;
    failed_ = true;
    if (first) {
        engine::Log::Error("analytics: cannot append to " + path_ + ": " +
                           (n < 0 ? std::strerror(errno) : "short write") + "; events are being lost");
    }
}

}  // namespace drapa::host
