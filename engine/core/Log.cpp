#include "engine/core/Log.h"

#include <cstdio>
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
}  // namespace

void Write(LogLevel level, std::string_view line) {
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
