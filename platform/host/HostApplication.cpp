// HostApplication: the installed host, the fallback host and the message queue.
#include "platform/host/HostApplication.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace drapa::host {

namespace {
class EmptyHost final : public HostApplication {
public:
    std::string Call(std::string_view, const std::vector<std::string>&) override { return {}; }
};

EmptyHost& Fallback() {
    static EmptyHost host;
    return host;
}
HostApplication* g_current = nullptr;

struct Message {
    std::string receiver, method, argument;
};
// Reports come from the host's threads on a phone, so the queue is locked; receivers are main-thread.
std::mutex g_lock;
std::vector<Message> g_queue;
std::map<std::pair<std::string, std::string>, HostMessages::Receiver> g_receivers;
// A runaway host must not grow the queue without end.
constexpr size_t kMaxQueued = 1024;
// One line per flood, not one per dropped message.
bool g_floodReported = false;
}  // namespace

HostApplication& HostApplication::Current() {
    return g_current ? *g_current : Fallback();
}

void HostApplication::SetCurrent(HostApplication* host) {
    g_current = host;
}

void HostMessages::Post(std::string receiver, std::string method, std::string argument) {
    if (argument.size() > kMaxArgumentBytes) {
        engine::Log::Error("host message to " + receiver.substr(0, 64) + "." + method.substr(0, 64) + " dropped: " +
                           std::to_string(argument.size()) + " bytes");
        return;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_queue.size() >= kMaxQueued) {
        if (!g_floodReported)
            engine::Log::Error("host messages dropped: more than 1024 wait (first: " + receiver + "." + method + ")");
        g_floodReported = true;
        return;
    }
    g_queue.push_back({std::move(receiver), std::move(method), std::move(argument)});
}

void HostMessages::SetReceiver(const std::string& receiver, const std::string& method, Receiver fn) {
    g_receivers[{receiver, method}] = std::move(fn);
}

void HostMessages::RemoveReceiver(const std::string& receiver, const std::string& method) {
    g_receivers.erase({receiver, method});
}

int HostMessages::Deliver() {
    std::vector<Message> batch;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        batch.swap(g_queue);
        g_floodReported = false;
    }
    int delivered = 0;
    for (const Message& m : batch) {
        auto it = g_receivers.find({m.receiver, m.method});
        if (it == g_receivers.end() || !it->second) {
            engine::Log::Warning("host message to " + m.receiver + "." + m.method + ": nobody listens; dropped");
            continue;
        }
        // A copy: the receiver may replace itself.
        Receiver fn = it->second;
        fn(m.argument);
        ++delivered;
    }
    return delivered;
}

size_t HostMessages::Pending() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_queue.size();
}

void HostMessages::Reset() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_queue.clear();
    g_receivers.clear();
    g_floodReported = false;
}

}  // namespace drapa::host
