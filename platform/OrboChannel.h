// OrboChannel: the distribution channel and the build flags. The channel is asked of the host
// ("getChannel") on first read and cached for the run: the first matching name wins, anything
// else is `normal`. `isPingCe` marks a review build (a build for app-store reviewers: every ad
// reads ready, rewarded videos grant at once, no push ad), `isTest` a test build. Both are editor
// fields; the desktop's --review-build / --test-build set them through BuildOverrides.
// The static accessors work without a channel object (the overrides, else false / the host).
// Depends on CoreManager, engine/runtime/Behaviour.
#pragma once

#include <optional>
#include <string_view>

#include "core/SingletonRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

enum class Channel : int { normal = 0, huawei = 1, oppo = 2, vivo = 3, common = 4, sucai = 5, opposd = 6 };

class OrboChannel : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboChannel";

    bool isTest = false;
    bool isPingCe = false;
    bool setChannel = false;

    // Set before the scene loads (command line); applied over the editor values.
    struct BuildOverrides {
        std::optional<bool> isPingCe;
        std::optional<bool> isTest;
    };
    static inline BuildOverrides overrides;

    static OrboChannel* Instance();
    void Awake() override;
    void OnDestroy() override;

    // Cached after the first read.
    Channel channel();

    // Review build / test build / channel, with or without an OrboChannel in the scene.
    static bool IsPingCe();
    static bool IsTest();
    static Channel GetChannel();

    // "oppo" -> oppo ... ; anything else -> normal.
    static Channel ParseChannel(std::string_view text);
    static const char* ChannelName(Channel channel);
    static void InitStateOnLoad();

    static void Reflect(engine::TypeBuilder<OrboChannel>& b) {
        b.Field("isTest", &OrboChannel::isTest)
            .Field("isPingCe", &OrboChannel::isPingCe)
            .Field("setChannel", &OrboChannel::setChannel);
    }

private:
    Channel _channel = Channel::normal;
};

}  // namespace drapa
