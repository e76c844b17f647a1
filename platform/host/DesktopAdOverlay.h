// DesktopAdOverlay: what the desktop host's ads look like in the game's window: a rewarded video
// or interstitial is a full-screen panel titled "广告" with its kind, a countdown and a skip button
// (skipping a rewarded video before its end fails it); native ads and the banner are labelled
// rectangles where the game asked for them. The panel covers the game's UI, so nothing behind it
// can be tapped while an ad plays. It lives across scene loads on a canvas above every other.
// Depends on DesktopHost, engine/ui.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"


namespace drapa::host {

class DesktopHost;

class DesktopAdOverlay : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DesktopAdOverlay";
    static constexpr int kSortingOrder = 32000;
    static constexpr float kBannerHeight = 150.0f;  // canvas units of the 1080 x 1920 reference
    static void Reflect(engine::TypeBuilder<DesktopAdOverlay>&) {}

    // A new overlay object in the current world, kept across scene loads.
    static DesktopAdOverlay* Create(DesktopHost& host);
    // The latest one created, while it lives (none in a build without the desktop host).
    static DesktopAdOverlay* Current() { return current_.Get(); }

    void LateUpdate() override;

    // For tests and the bot: the skip button's rectangle holder and the texts shown.
    engine::ui::RectTransform* skipButton() const { return skip_.Get(); }
    std::string countdownText() const;
    bool panelShown() const;
    size_t slotsShown() const;

private:
    void Build();
    engine::ui::RectTransform* SlotView(const std::string& position);

    DesktopHost* host_ = nullptr;
    engine::Ref<engine::ui::Canvas> canvas_;
    engine::Ref<engine::ui::RectTransform> panel_;
    engine::Ref<engine::ui::Text> kind_;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<engine::ui::RectTransform> skip_;
    engine::Ref<engine::ui::Text> skipLabel_;
    std::map<std::string, engine::Ref<engine::ui::RectTransform>> slots_;
    static inline engine::Ref<DesktopAdOverlay> current_;
};

}  // namespace drapa::host
