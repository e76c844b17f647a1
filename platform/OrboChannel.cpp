// OrboChannel: the cached channel and the flags.
#include "platform/OrboChannel.h"

#include "engine/core/Ref.h"
#include "platform/CoreManager.h"

namespace drapa {

namespace {
// Answers which channel the run belongs to and whether it is a review or test build. The static
// accessors prefer the live OrboChannel object and otherwise use the overrides or a channel cached
// in g_sceneless. Both paths get the channel from AskHost, which turns the host's text into an
// enum value through ParseChannel. The two caches are separate, so an object that wakes after a
// sceneless read asks for itself.
engine::Ref<OrboChannel> g_instance;
// Without a channel object the channel is still asked only once per run.
std::optional<Channel> g_sceneless;

Channel AskHost() {
    if (Orbo::CoreManager* core = Orbo::CoreManager::Instance()) return OrboChannel::ParseChannel(core->GetChannel());
    return OrboChannel::ParseChannel(host::HostApplication::Current().Call("getChannel", {}));
}
}  // namespace

void OrboChannel::InitStateOnLoad() {
    // The overrides are left alone here: they are set before the scene loads and must still be
    // there when Awake reads them.
    g_instance.Reset();
    g_sceneless.reset();
}

OrboChannel* OrboChannel::Instance() {
    RegisterSingletonReset<OrboChannel>(&InitStateOnLoad);
    return g_instance.Get();
}

void OrboChannel::Awake() {
    if (!Instance()) g_instance = this;
    // An unset override keeps the editor's value, while an override of false still replaces an
    // editor value of true.
    if (overrides.isPingCe) isPingCe = *overrides.isPingCe;
    if (overrides.isTest) isTest = *overrides.isTest;
}

void OrboChannel::OnDestroy() {
    if (g_instance.Get() == this) g_instance.Reset();
}

Channel OrboChannel::channel() {
    // setChannel is also an editor field: if a scene sets it, the host is not asked and the result
    // stays normal.
    if (!setChannel) {
        _channel = AskHost();
        setChannel = true;
    }
    return _channel;
}

bool OrboChannel::IsPingCe() {
    if (OrboChannel* c = Instance()) return c->isPingCe;
    return overrides.isPingCe.value_or(false);
}

bool OrboChannel::IsTest() {
    if (OrboChannel* c = Instance()) return c->isTest;
    return overrides.isTest.value_or(false);
}

Channel OrboChannel::GetChannel() {
    if (OrboChannel* c = Instance()) return c->channel();
    if (!g_sceneless) g_sceneless = AskHost();
    return *g_sceneless;
}

Channel OrboChannel::ParseChannel(std::string_view text) {
    // Matched by containment in this order, first match wins: "opposd" contains "oppo" and so
    // reads as oppo, whose screens it shares.
    static constexpr std::pair<std::string_view, Channel> kNames[] = {
        {"oppo", Channel::oppo},     {"vivo", Channel::vivo},   {"huawei", Channel::huawei},
        {"common", Channel::common}, {"sucai", Channel::sucai}, {"opposd", Channel::opposd}};
    // The table's order decides, not the position in the text: "huawei_oppo" gives oppo. Empty
    // text matches nothing and gives normal.
    for (const auto& [name, value] : kNames)
        if (text.find(name) != std::string_view::npos) return value;
    return Channel::normal;
}

const char* OrboChannel::ChannelName(Channel channel) {
    switch (channel) {
        case Channel::normal: return "normal";
        case Channel::huawei: return "huawei";
        case Channel::oppo: return "oppo";
        case Channel::vivo: return "vivo";
        case Channel::common: return "common";
        case Channel::sucai: return "sucai";
        case Channel::opposd: return "opposd";
    }
    return "normal";
}

}  // namespace drapa
