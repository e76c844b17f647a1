// PopUpManager: the scene's text pop-up maker, reached as a singleton; the effects service's text
// pop-ups come through it. Depends on ComponentSingleton, TextPopUpController, EffectsManager.
#pragma once

#include "core/ComponentSingleton.h"
#include "core/EffectsManager.h"
#include "engine/core/Reflection.h"
#include "game/ui/TextPopUpController.h"

namespace drapa {

class PopUpManager : public ComponentSingleton<PopUpManager> {
public:
    static constexpr const char* kTypeName = "PopUpManager";

    TextPopUpController textPopUpController;

    static void Reflect(engine::TypeBuilder<PopUpManager>& b) {
        b.Field("textPopUpController", &PopUpManager::textPopUpController);
    }

    TextPopUpController& GetTextPopUpController() { return textPopUpController; }

    // What the effects service asks for, in the form it names.
    static TextPopUp* HandleRequest(const TextPopUpRequest& request);
};

}  // namespace drapa
