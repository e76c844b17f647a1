// PlayingPanel: the screen while a level runs. It offers invincibility for a rewarded video (a
// button with a countdown ring) and, when the level is won or lost, hands over to the win or lose
// screen and plays the finish effects. Depends on PimPanel, LevelManager, WinPanel, LosePanel,
// ParticleSystem, Image.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PimPanel.h"

namespace drapa {

class PlayingPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "PlayingPanel";
    static constexpr float INVINCIBLE_SECONDS = 10.0f;

    std::vector<engine::Ref<engine::ParticleSystem>> FinishParticles;
    engine::Ref<engine::GameObject> invincibleBtn;
    engine::Ref<engine::GameObject> videoIcon;
    engine::Ref<engine::GameObject> fillObj;
    engine::Ref<engine::ui::Image> fillImg;
    bool computerInvinible = false;
    float invinibleTime = INVINCIBLE_SECONDS;

    static void Reflect(engine::TypeBuilder<PlayingPanel>& b);

    void OnInvincibleClick();

    void OnInit() override;
    void OnOpenEnd() override;
    void PanelUpdate() override;
    void OnDestroy() override;

private:
    void HandOver(bool won);
    void GrantInvincibility();

    engine::Ref<engine::Component> levelManager_;
    engine::ListenerId winListener_ = 0, loseListener_ = 0;
};

}  // namespace drapa
