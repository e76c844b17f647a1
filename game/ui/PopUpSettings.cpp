// PopUpSettings: showing, hiding and the publisher's rows.
#include "game/ui/PopUpSettings.h"

#include "game/ui/ScreenObjects.h"

namespace drapa {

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
    SetShown(oppoObj, false);
    SetShown(vivoObj, false);
}

void PopUpSettings::Hide() {
    View<PopUpSettings>::Hide();
}

void PopUpSettings::OnMoreGameClick() {}

void PopUpSettings::OnVivoFKClick() {}

void PopUpSettings::OpenUserAgreement() {}

}  // namespace drapa
