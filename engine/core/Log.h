// Log: info, warning and error lines to stderr, plus listeners (the publisher glue forwards them).
// A warning or error that was already written is not written again: its count is, at 10, 100,
// 1000, ... times and at FlushRepeats(), so a failure that repeats every frame stays one line.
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

// Writes "<line> (N times in all)" for every repeated line whose count is not yet written (at exit).
void FlushRepeats();
// Every line counts as new again (tests that expect a line of their own).
void ForgetRepeats();

// Returns an id for RemoveListener. Listeners added while a line is written hear the next one.
int AddListener(LogListener listener);
void RemoveListener(int id);

// Tests silence stderr and read lines through a listener instead.
void SetEchoToStderr(bool echo);
}  // namespace Log

}  // namespace engine
