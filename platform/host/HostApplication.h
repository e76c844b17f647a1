// HostApplication: the application that carries the publisher SDK's native side, reached by method
// name with text arguments in order, and its messages back to the game (ad reports, the server
// configuration's answer), queued and delivered on the main thread at the start of a frame.
// On a phone the Android application answers; on desktop the DesktopHost stands in for it.
// Depends on nothing but the standard library.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace drapa::host {

class HostApplication {
public:
    virtual ~HostApplication() = default;
    // One host method by name; booleans answer "true" / "false", methods without a result "".
    virtual std::string Call(std::string_view method, const std::vector<std::string>& args) = 0;

    // The host the bridge talks to. Without one installed, a host that has nothing: every call
    // answers "" (so no ad is ever ready and the channel is the default).
    static HostApplication& Current();
    // The caller keeps ownership and clears it (nullptr) before destroying the host.
    static void SetCurrent(HostApplication* host);

    static bool ToBool(const std::string& answer) { return answer == "true"; }
    static std::string FromBool(bool value) { return value ? "true" : "false"; }
};

// Host -> game messages. The host may post from any thread; the game hears them only in Deliver,
// which the frame loop calls at the start of a frame (HostMessagePump).
class HostMessages {
public:
    using Receiver = std::function<void(const std::string& argument)>;

    // Larger arguments are dropped with a log line: no message of the host's needs more, and a
    // full queue of them must stay small.
    static constexpr size_t kMaxArgumentBytes = 1 << 20;
    static void Post(std::string receiver, std::string method, std::string argument);
    // One receiver per (object, method); a new one replaces the old.
    static void SetReceiver(const std::string& receiver, const std::string& method, Receiver fn);
    static void RemoveReceiver(const std::string& receiver, const std::string& method);
    // Hands every queued message to its receiver, in posting order; a message without a receiver
    // is logged and dropped. Messages posted while delivering wait for the next frame.
    static int Deliver();
    static size_t Pending();
    // Empties the queue and forgets every receiver (a new game, a new test).
    static void Reset();
};

}  // namespace drapa::host
