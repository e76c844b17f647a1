// PopUpSettings: showing, hiding and the publisher's rows.
#include "game/ui/PopUpSettings.h"

#include "game/ui/ScreenObjects.h"
#include "platform/OrboChannel.h"
#include "platform/OrboManager.h"

namespace drapa {

// Ties the settings popup to the publisher glue. Show and Hide run the base view's version first
// and then switch the ads in opposite directions, while the click messages pass straight on to
// OrboManager.
void PopUpSettings::Reflect(engine::TypeBuilder<PopUpSettings>& b) {
    b.Base<View<PopUpSettings>>()
        .Field("oppoObj", &PopUpSettings::oppoObj)
        .Field("vivoObj", &PopUpSettings::vivoObj)
        .Field("oppoTxt", &PopUpSettings::oppoTxt)
        .Message("OnMoreGameClick", &PopUpSettings::OnMoreGameClick)
        .Message("OnVivoFKClick", &PopUpSettings::OnVivoFKClick);
}

void PopUpSettings::Show(const std::string& callerFilePath) {
    View<PopUpSettings>::Show(callerFilePath);
    OrboManager::SetPushItem(false);
    OrboManager::ShowNativeAd();
    const Channel channel = OrboChannel::GetChannel();
    // The channel is read on every Show, and at most one of the two rows appears: on a channel
    // that is neither oppo nor vivo both are hidden.
    SetShown(oppoObj, channel == Channel::oppo);
    SetShown(vivoObj, channel == Channel::vivo);
    SetLabel(oppoTxt, OrboManager::GetOppoConfig());
}

void PopUpSettings::Hide() {
    View<PopUpSettings>::Hide();
    // Reverses the ad changes made in Show, so closing the popup has to go through Hide.
    OrboManager::SetPushItem(true);
    OrboManager::HideNativeAd();
}

void PopUpSettings::OnMoreGameClick() {
    OrboManager::OpenMoreGame();
}

void PopUpSettings::OnVivoFKClick() {
    OrboManager::ShowVivoFk();
}

void PopUpSettings::OpenUserAgreement() {
    OrboManager::OpenUserAgree();
}

}  // namespace drapa
