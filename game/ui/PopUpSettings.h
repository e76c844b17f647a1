// PopUpSettings: the settings popup, a fading view of rows (sound, haptics, more games, user
// agreement, close, and the channel rows: customer service on oppo, feedback on vivo). While it is
// shown the publisher's push ad is hidden and a native ad stands in its place. Depends on View and
// the publisher glue.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/View.h"

namespace drapa {

class PopUpSettings : public View<PopUpSettings> {
public:
    static constexpr const char* kTypeName = "PopUpSettings";

    engine::Ref<engine::GameObject> oppoObj;
    engine::Ref<engine::GameObject> vivoObj;
    engine::Ref<engine::ui::Text> oppoTxt;

    static void Reflect(engine::TypeBuilder<PopUpSettings>& b);

    void Show(const std::string& callerFilePath = {}) override;
    void Hide() override;
    void OnMoreGameClick();
    void OnVivoFKClick();
    static void OpenUserAgreement();
};

}  // namespace drapa
