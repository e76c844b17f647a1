// PlatformFixture: the HUD's test world plus the desktop publisher host installed as the bridge's
// host (its ad clock and message pump in the frame loop), a floating-text strip to read messages
// from, an Orbo object (OrboChannel + OrboManager) and a fresh facade. Ads follow the given policy.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/FloatTextItem.h"
#include "game/ui/UIFloatText.h"
#include "platform/Brask.h"
#include "platform/OrboChannel.h"
#include "platform/OrboManager.h"
#include "platform/PlatformTypes.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/GameAnalytics.h"
#include "platform/host/HostMessagePump.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {

// Puts the whole ad bridge into a running test world, so a test calls the facade and reads the
// outcome from the desktop host, the floating-text strip or the log. The constructor clears static
// state, installs the host and the pump as loop systems, builds the strip and the Orbo object, and
// runs one frame. After that a test moves time with tw.Step. The destructor unhooks the host and
// the pump before the members that own them are destroyed.
class PlatformFixture : public HudFixture {
protected:
    explicit PlatformFixture(host::AdPolicy policy = {}, bool withOrbo = true, std::string channel = "normal") {
        RegisterPlatformTypes();
        // This state is static and outlives a fixture, so it is cleared before anything new can
        // post or log into it.
        host::HostMessages::Reset();
        host::GameAnalytics::Reset();
        Brask::Reset();
        OrboChannel::overrides = {};
        engine::AudioListener::SetPause(false);
        host::DesktopHostOptions o;
        o.ads = std::move(policy);
        o.channel = std::move(channel);
        desktop = std::make_unique<host::DesktopHost>(std::move(o));
        host::HostApplication::SetCurrent(desktop.get());
        // The loop gets raw pointers; the fixture keeps ownership of both systems.
        tw.loop().AddSystem(desktop.get());
        tw.loop().AddSystem(&pump);

        engine::GameObject* t = tw.world().CreateTemplate("Notice");
        t->AddComponent<engine::ui::RectTransform>()->sizeDelta = {10.0f, 10.0f};
        t->AddComponent<engine::ui::CanvasGroup>();
        auto* item = t->AddComponent<FloatTextItem>();
        engine::GameObject* label = engine::GameObject::Create("Text", t->transform());
        label->AddComponent<engine::ui::RectTransform>();
        label->AddComponent<engine::ui::Text>()->fontSize = 40;
        strip = Stretch("FloatText")->gameObject()->AddComponent<UIFloatText>();
        strip->item = item;
        // Without Orbo, channelObj and manager stay null, so a test that dereferences them needs
        // the default.
        if (withOrbo) {
            engine::GameObject* orbo = engine::GameObject::Create("Orbo");
            channelObj = orbo->AddComponent<OrboChannel>();
            manager = orbo->AddComponent<OrboManager>();
        }
        tw.Step();
    }
    ~PlatformFixture() override {
        // The systems leave the loop while they still exist: members are destroyed only after this
        // body, and the base with its loop later still.
        tw.loop().RemoveSystem(&pump);
        tw.loop().RemoveSystem(desktop.get());
        host::HostApplication::SetCurrent(nullptr);
        host::HostMessages::Reset();
        OrboChannel::overrides = {};
        // A test may end with the quit dialog open or a video playing, and both settings are
        // static, so the next test would start frozen or silent.
        engine::Time::SetTimeScale(1.0f);
        engine::AudioListener::SetPause(false);
        Brask::Reset();
    }

    // The newest floating message, or "" when none shows.
    std::string LastMessage() const {
        auto shown = strip->Shown();
        // The emptiness check comes first because back() on an empty container is undefined.
        return shown.empty() ? std::string() : shown.back()->GetText();
    }
    int SecondsToFrames(float s) const { return FramesFor(s); }

    std::unique_ptr<host::DesktopHost> desktop;
    host::HostMessagePump pump;
    UIFloatText* strip = nullptr;
    OrboChannel* channelObj = nullptr;
    OrboManager* manager = nullptr;
};

// Sets the defaults used by positions without an entry of their own: PolicyOf(0.0, 0.0) never
// fills, PolicyOf(1.0, 1.0) fills and then fails the ad.
inline host::AdPolicy PolicyOf(double fill, double failure, float watchSeconds = 2.0f) {
    host::AdPolicy p;
    p.defaults.fill = fill;
    p.defaults.failure = failure;
    p.defaults.watchSeconds = watchSeconds;
    return p;
}

}  // namespace drapa
