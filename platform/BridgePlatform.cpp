// BridgePlatform: the Android implementation and the choice by name.
#include "platform/BridgePlatform.h"

#include <functional>
#include <map>

#include "engine/core/Log.h"

namespace drapa::Orbo {

namespace {
// Links a manager to the host application. Create turns the manager's tag into a class name, finds
// its factory in a table built on first use, and runs init on the new object before handing it
// over.
class AndroidPlatform final : public BridgePlatform {
public:
    explicit AndroidPlatform(std::string tag) : tag_(std::move(tag)) {}
    void init() override { host::HostApplication::Current().Call("init", {tag_}); }
    std::string Call(const std::string& method, const std::vector<std::string>& args) override {
        // The current host is looked up on each call and not kept, so a host changed later is used
        // from the next call on.
        return host::HostApplication::Current().Call(method, args);
    }

private:
    std::string tag_;
};

using Factory = std::function<std::unique_ptr<BridgePlatform>()>;
const std::map<std::string, Factory>& Implementations() {
    static const std::map<std::string, Factory> table = [] {
        std::map<std::string, Factory> t;
        // The factories capture the tag as a pointer, which stays valid because string literals
        // live as long as the program.
        for (const char* tag : {"AD", "Tj", "Core", "Pay"})
            t[std::string("Orbo.") + tag + "Android"] = [tag] { return std::make_unique<AndroidPlatform>(tag); };
        return t;
    }();
    return table;
}
}  // namespace

std::unique_ptr<BridgePlatform> BridgePlatform::Create(const std::string& tag) {
    const std::string name = "Orbo." + tag + "Android";
    auto it = Implementations().find(name);
    if (it == Implementations().end()) {
        engine::Log::Error("no platform implementation " + name);
        return std::make_unique<AndroidPlatform>(tag);
    }
    engine::Log::Info("AssemblyCreate platform=ANDROID");
    auto impl = it->second();
    impl->init();
    return impl;
}

}  // namespace drapa::Orbo
