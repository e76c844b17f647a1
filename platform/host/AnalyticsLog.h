// AnalyticsLog: the desktop's record of analytics: one JSON line per event,
//   {"time": 12.5, "event": "self_Start", "attributes": {"level": "3", "start": "1"}}
// appended to a file with one write per line, so a killed run loses at most the line in flight,
// and optionally echoed on stdout (the bot reads them). "time" is seconds since the run began.
// Also the sink of the game-analytics platform's design events. POSIX file calls.
// Depends on nlohmann-json, engine/core/Log.
#pragma once

#include <map>
#include <string>

namespace drapa::host {

using Attributes = std::map<std::string, std::string>;

class AnalyticsLog {
public:
    // An empty path keeps nothing on disk.
    AnalyticsLog(std::string path, bool echoStdout);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void Append(double time, const std::string& event, const Attributes& attributes);
    static std::string FormatLine(double time, const std::string& event, const Attributes& attributes);
    const std::string& path() const { return path_; }
    int linesWritten() const { return lines_; }

private:
    std::string path_;
    bool echo_;
    int fd_ = -1;
    int lines_ = 0;
    bool failed_ = false;
};

}  // namespace drapa::host
