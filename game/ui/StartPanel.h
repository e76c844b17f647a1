// StartPanel: the screen between levels. It shows the level number, waits for the first touch on
// the input surface (a touch on a button or a popup is the button's, not a start) and, once the
// level is built and the offline guard lets it, closes, opens the playing screen and starts the
// level. Each time it shows it
// offers at most one between-level popup (StartPopupChoice). It never opens while a level is under
// way, so one level is started from it once. While shown it keeps the banner and the push ad up
// and reports the home screen once per run. The offline gift and the shop's pre-selected skin come
// through StartOfferLinks. Depends on PimPanel, LevelManager, InputManager, PlayingPanel,
// OrboManager, FlightModeController, StartOfferLinks.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PimPanel.h"
#include "engine/ui/Text.h"
#include "game/ui/StartPopupChoice.h"

namespace drapa {

class StartPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "StartPanel";

    engine::Ref<engine::ui::Text> BestScoreText;
    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::GameObject> freeSkinPanel;
    engine::Ref<engine::GameObject> extraBallPanel;

    static void Reflect(engine::TypeBuilder<StartPanel>& b);

    // Offers the popup this pass calls for, if any.
    void CheckPopupPanel();
    // The level is built and waits for the touch.
    bool IsLevelReady() const { return levelReady_; }
    // What the last CheckPopupPanel opened.
    StartPopup LastPopup() const { return lastPopup_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnTouch(glm::vec2 inches);
    void StartGame();
    void UpdateLayout();

    bool levelReady_ = false;
    bool levelUnderWay_ = false;  // started and not yet completed
    bool popupCheckPending_ = false;  // shown before its level was built
    StartPopup lastPopup_ = StartPopup::None;
    engine::Ref<engine::Component> levelManager_;
    engine::ListenerId initListener_ = 0, generatedListener_ = 0, startListener_ = 0;
    engine::Ref<engine::Component> inputManager_;
    engine::ListenerId touchListener_ = 0;
    engine::ListenerId pushListener_ = 0;
};

}  // namespace drapa
