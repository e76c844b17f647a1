// UpgradeButtonsPanel: shows its content (the upgrade buttons) while a level waits for its first
// touch and hides it once the level starts, so the buttons appear with the start screen whichever
// screen set is in the scene. Depends on LevelManager.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class UpgradeButtonsPanel : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "UpgradeButtonsPanel";

    engine::Ref<engine::GameObject> Content;

    static void Reflect(engine::TypeBuilder<UpgradeButtonsPanel>& b) {
        b.Field("Content", &UpgradeButtonsPanel::Content);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool shown);

    engine::Ref<engine::Component> levels_;
    engine::ListenerId initListener_ = 0, startListener_ = 0;
};

}  // namespace drapa
