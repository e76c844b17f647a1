// TextPopUpController: creation, placement and the sixteen forms.
#include "game/ui/TextPopUpController.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PanelManager.h"
#include "game/ui/PopUpPanel.h"

namespace drapa {

namespace {
// Brings many argument lists down to one path. Each PopUp form hands Make a text, an optional
// colour and an optional world position; Make picks a CreatePopUp overload by whether a position
// is present, then calls Show on the copy. If no copy can be made, null travels back to the
// caller. This origin is the position for forms that place by world point but were not given one.
const glm::vec3 kOrigin{0.0f};

// Both CreatePopUp overloads pass through here, so an unset default template also ends in a
// warning and a null pop-up.
bool CheckTemplate(const TextPopUp* popUpTemplate) {
    if (popUpTemplate) return true;
    engine::Log::Warning("TextPopUpController: no text pop-up template");
    return false;
}
}  // namespace

// A null result still works as a container: positioned forms then place the pop-up in the world,
// and the others put it at the scene root.
TextPopUpController::Rect* TextPopUpController::PanelContainer() {
    PopUpPanel* panel = engine::ui::PanelManager::GetPanel<PopUpPanel>();
    return panel ? panel->GetComponent<Rect>() : nullptr;
}

TextPopUp* TextPopUpController::CreatePopUp(const TextPopUp* popUpTemplate, Rect* container) {
    if (!CheckTemplate(popUpTemplate)) return nullptr;
    return engine::Instantiate(popUpTemplate, container ? container->transform() : nullptr);
}

TextPopUp* TextPopUpController::CreatePopUp(const glm::vec3& worldPosition, const TextPopUp* popUpTemplate,
                                            Rect* container) {
    if (!CheckTemplate(popUpTemplate)) return nullptr;
    if (!container) {
        // Copies the whole object so that position and rotation can be given at creation; the
        // rotation stays the template's.
        engine::GameObject* copy = engine::Instantiate(popUpTemplate->gameObject(), worldPosition,
                                                       popUpTemplate->transform()->rotation(), nullptr);
        return copy ? copy->GetComponent<TextPopUp>() : nullptr;
    }
    TextPopUp* popUp = engine::Instantiate(popUpTemplate, container->transform());
    if (!popUp) return nullptr;
    auto* rect = popUp->GetComponent<Rect>();
    engine::Camera* camera = engine::Camera::main();
    // Without a rectangle or a main camera the point cannot be projected, so the copy is returned
    // where it was created inside the container.
    if (!rect || !camera) return popUp;
    // The conversion and the box below read the container's layout, so one that has none yet is
    // laid out first.
    if (!container->hasLayout()) engine::ui::Canvas::ForceUpdateCanvases();
    // From screen pixels to the container's own units, then to the pop-up's anchor point.
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    const glm::vec2 local = container->ScreenToLocal({screen.x, screen.y});
    const engine::ui::Rect& box = container->rect();
    // For a box from (-200, -100) sized 400 by 200, anchorMin (0, 0) gives the anchor (-200,
    // -100), and the local point (50, 30) becomes the anchored position (250, 130). With anchorMin
    // (0.5, 0.5) the anchor is (0, 0) and the point stays (50, 30).
    const glm::vec2 anchor = box.min + rect->anchorMin * box.size();
    // Has to be in place before Show, which works out the end of the rise from this value.
    rect->anchoredPosition = local - anchor;
    return popUp;
}

TextPopUp* TextPopUpController::Make(const std::string& text, const std::optional<Color>& color,
                                     const std::optional<glm::vec3>& worldPosition,
                                     const TextPopUp* popUpTemplate, Rect* container) {
    // The presence of a position decides, not its value: the origin is projected like any other
    // point, while no position at all keeps the template's placement.
    TextPopUp* popUp = worldPosition ? CreatePopUp(*worldPosition, popUpTemplate, container)
                                     : CreatePopUp(popUpTemplate, container);
    if (!popUp) return nullptr;
    // Without a colour the copy keeps the one it took from the template, and the fade starts from
    // that.
    if (color) {
        popUp->Show(text, *color);
    } else {
        popUp->Show(text);
    }
    return popUp;
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const Color& color,
                                      const glm::vec3& worldPosition, const TextPopUp* popUpTemplate,
                                      Rect* container) {
    return Make(text, color, worldPosition, popUpTemplate, container);
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const TextPopUp* popUpTemplate,
                                      Rect* container) {
    // No position is passed, so the copy sits in the container as the template does.
    return Make(text, std::nullopt, std::nullopt, popUpTemplate, container);
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const glm::vec3& worldPosition,
                                      const TextPopUp* popUpTemplate, Rect* container) {
    return Make(text, std::nullopt, worldPosition, popUpTemplate, container);
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const glm::vec3& worldPosition,
                                      const TextPopUp* popUpTemplate, bool worldSpace) {
    // A null container is what selects world placement, so worldSpace skips the panel and the
    // projection.
    return Make(text, std::nullopt, worldPosition, popUpTemplate, worldSpace ? nullptr : PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const Color& color,
                                      const glm::vec3& worldPosition, const TextPopUp* popUpTemplate) {
    return Make(text, color, worldPosition, popUpTemplate, PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const glm::vec3& worldPosition,
                                      const TextPopUp* popUpTemplate) {
    return Make(text, std::nullopt, worldPosition, popUpTemplate, PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const Color& color,
                                      const glm::vec3& worldPosition, Rect* container) {
    // A null container given by the caller is not replaced by the panel; the pop-up then appears
    // in the world at the point.
    return Make(text, color, worldPosition, Default(), container);
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const glm::vec3& worldPosition,
                                      Rect* container) {
    return Make(text, std::nullopt, worldPosition, Default(), container);
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const Color& color,
                                      const glm::vec3& worldPosition) {
    return Make(text, color, worldPosition, Default(), PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const Color& color,
                                      const TextPopUp* popUpTemplate) {
    // Placed at the projected origin, unlike the form below without a colour, which keeps the
    // template's placement. Adding a colour to a call therefore also moves the pop-up.
    return Make(text, color, kOrigin, popUpTemplate, PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const TextPopUp* popUpTemplate) {
    return Make(text, std::nullopt, std::nullopt, popUpTemplate, PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const Color& color, Rect* container) {
    return Make(text, color, kOrigin, Default(), container);
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, Rect* container) {
    // Appears where the main camera sees the world origin, not at the container's own origin.
    return Make(text, std::nullopt, kOrigin, Default(), container);
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const glm::vec3& worldPosition) {
    return Make(text, std::nullopt, worldPosition, Default(), PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text, const Color& color) {
    return Make(text, color, kOrigin, Default(), PanelContainer());
}

TextPopUp* TextPopUpController::PopUp(const std::string& text) {
    return Make(text, std::nullopt, kOrigin, Default(), PanelContainer());
}

}  // namespace drapa
