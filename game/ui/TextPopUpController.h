// TextPopUpController: makes text pop-ups from templates: copied into a UI container at the main
// camera's screen projection of a world point, copied into a container as they are, or placed in
// the world. The sixteen PopUp forms fill what the caller leaves out: the template's own colour,
// the origin, the default template, the pop-up panel's content. Depends on TextPopUp,
// RectTransform, Camera, PopUpPanel, Instantiate.
#pragma once

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TextPopUp.h"

namespace drapa {

class TextPopUpController {
public:
    using Rect = engine::ui::RectTransform;
    using Color = engine::Color;

    engine::Ref<TextPopUp> defaultTextPopUpTemplate;

    static void Reflect(engine::TypeBuilder<TextPopUpController>& b) {
        b.Field("defaultTextPopUpTemplate", &TextPopUpController::defaultTextPopUpTemplate);
    }

    // A copy of the template inside the container (at the root without one), placed as the template is.
    TextPopUp* CreatePopUp(const TextPopUp* popUpTemplate, Rect* container);
    // With a container: inside it, at the main camera's screen projection of the world point.
    // Without: in the world at the point.
    TextPopUp* CreatePopUp(const glm::vec3& worldPosition, const TextPopUp* popUpTemplate, Rect* container);

    TextPopUp* PopUp(const std::string& text, const Color& color, const glm::vec3& worldPosition,
                     const TextPopUp* popUpTemplate, Rect* container);
    TextPopUp* PopUp(const std::string& text, const TextPopUp* popUpTemplate, Rect* container);
    TextPopUp* PopUp(const std::string& text, const glm::vec3& worldPosition, const TextPopUp* popUpTemplate,
                     Rect* container);
    TextPopUp* PopUp(const std::string& text, const glm::vec3& worldPosition, const TextPopUp* popUpTemplate,
                     bool worldSpace);
    TextPopUp* PopUp(const std::string& text, const Color& color, const glm::vec3& worldPosition,
                     const TextPopUp* popUpTemplate);
    TextPopUp* PopUp(const std::string& text, const glm::vec3& worldPosition, const TextPopUp* popUpTemplate);
    TextPopUp* PopUp(const std::string& text, const Color& color, const glm::vec3& worldPosition,
                     Rect* container);
    TextPopUp* PopUp(const std::string& text, const glm::vec3& worldPosition, Rect* container);
    TextPopUp* PopUp(const std::string& text, const Color& color, const glm::vec3& worldPosition);
    TextPopUp* PopUp(const std::string& text, const Color& color, const TextPopUp* popUpTemplate);
    TextPopUp* PopUp(const std::string& text, const TextPopUp* popUpTemplate);
    TextPopUp* PopUp(const std::string& text, const Color& color, Rect* container);
    TextPopUp* PopUp(const std::string& text, Rect* container);
    TextPopUp* PopUp(const std::string& text, const glm::vec3& worldPosition);
    TextPopUp* PopUp(const std::string& text, const Color& color);
    TextPopUp* PopUp(const std::string& text);

    // The content rectangle of the scene's pop-up panel, or null without one.
    static Rect* PanelContainer();

private:
    const TextPopUp* Default() const { return defaultTextPopUpTemplate.Get(); }
    // Every form ends here: create (positioned or not), then show with or without a colour.
    TextPopUp* Make(const std::string& text, const std::optional<Color>& color,
                    const std::optional<glm::vec3>& worldPosition, const TextPopUp* popUpTemplate,
                    Rect* container);
};

}  // namespace drapa
