#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::Log {
namespace {
struct Entry {
    int id;
    LogListener listener;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}
int nextId = 1;
bool echo = true;

// Warnings and errors already written, with how often each came since. Bounded: past the bound new
// lines are written as they come, so a flood of distinct lines costs no memory.
struct Repeat {
    long count = 1;     // times the line came
    long reported = 1;  // times accounted for in the output
};
constexpr std::size_t kMaxTrackedLines = 512;
std::map<std::pair<LogLevel, std::string>, Repeat, std::less<>>& Repeats() {
    static std::map<std::pair<LogLevel, std::string>, Repeat, std::less<>> repeats;
    return repeats;
}

void Emit(LogLevel level, std::string_view line) {
    if (echo) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    // A listener may remove itself or add others; work on a snapshot.
    auto snapshot = Listeners();
    for (auto& e : snapshot)
        e.listener(level, line);
}

std::string RepeatLine(std::string_view line, long count) {
    return std::string(line) + " (" + std::to_string(count) + " times in all)";
}

// 10, 100, 1000, ...: a long-running repeat still shows its count while it goes on.
bool IsPowerOfTen(long n) {
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}
}  // namespace

void Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info) {
        Emit(level, line);
        return;
    }
    auto& repeats = Repeats();
    const auto key = std::make_pair(level, std::string(line));
    auto it = repeats.find(key);
    if (it == repeats.end()) {
        if (repeats.size() < kMaxTrackedLines) repeats.emplace(key, Repeat{});
        Emit(level, line);
        return;
    }
    Repeat& r = it->second;
    ++r.count;
    if (IsPowerOfTen(r.count)) {
        r.reported = r.count;
        Emit(level, RepeatLine(line, r.count));
    }
}

void FlushRepeats() {
    for (auto& [key, r] : Repeats()) {
        if (r.count != r.reported) {
            r.reported = r.count;
            Emit(key.first, RepeatLine(key.second, r.count));
        }
    }
}

void ForgetRepeats() {
    Repeats().clear();
}

void Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

int AddListener(LogListener listener) {
    Listeners().push_back({nextId, std::move(listener)});
    return nextId++;
}

void RemoveListener(int id) {
    auto& l = Listeners();
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->id == id) {
            l.erase(it);
            return;
        }
    }
}

void SetEchoToStderr(bool e) {
    echo = e;
}

}  // namespace engine::Log
