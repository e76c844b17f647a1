// PopUpManager: effects requests onto the controller's forms.
#include "game/ui/PopUpManager.h"

#include "engine/core/Log.h"

namespace drapa {

// Turns an effects request into one of the controller's pop-up forms, chosen by whether it belongs
// in the panel and whether it has a position and a color. It returns the pop-up, or null when
// there is no manager, no template or no TextPopUp on the template.
TextPopUp* PopUpManager::HandleRequest(const TextPopUpRequest& request) {
    PopUpManager* manager = Instance();
    if (!manager || !request.popUpTemplate) return nullptr;
    const TextPopUp* popUpTemplate = request.popUpTemplate->GetComponent<TextPopUp>();
    if (!popUpTemplate) {
        engine::Log::Warning("PopUpManager: '" + request.popUpTemplate->name() + "' is not a text pop-up");
        return nullptr;
    }
    TextPopUpController& c = manager->textPopUpController;
    if (!request.inPanel) {
        // The world-space pop-up: created at the point, no container.
        TextPopUp* popUp =
            c.CreatePopUp(request.worldPosition.value_or(glm::vec3(0.0f)), popUpTemplate, nullptr);
        // CreatePopUp is not given the text, so it is shown here; the panel forms below take it as
        // an argument.
        if (popUp) popUp->Show(request.text);
        return popUp;
    }
    TextPopUpController::Rect* panel = TextPopUpController::PanelContainer();
    if (!request.worldPosition) return c.PopUp(request.text, popUpTemplate, panel);
    // From here on worldPosition is known to be set, so it can be dereferenced.
    if (request.color)
        return c.PopUp(request.text, *request.color, *request.worldPosition, popUpTemplate, panel);
    return c.PopUp(request.text, *request.worldPosition, popUpTemplate, panel);
}

}  // namespace drapa
