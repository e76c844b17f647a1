// Log: info, warning and error lines to stderr, plus listeners (the publisher glue forwards them).
// Depends on nothing. Main thread only, like the rest of the engine.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogListener = std::function<void(LogLevel, std::string_view)>;

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// Returns an id for RemoveListener. Listeners added while a line is written hear the next one.
int AddListener(LogListener listener);
void RemoveListener(int id);

// Tests silence stderr and read lines through a listener instead.
void SetEchoToStderr(bool echo);
}  // namespace Log

}  // namespace engine
