// ProgressSlider: the base of the level progress sliders: the current and next level labels,
// refreshed at start, when enabled and whenever the level changes. Depends on Behaviour, Text,
// LevelManager.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Text.h"

namespace drapa {

class LevelManager;

class ProgressSlider : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ProgressSlider";

    engine::Ref<engine::ui::Text> currentLevelIndicator;
    engine::Ref<engine::ui::Text> nextLevelIndicator;

    static void Reflect(engine::TypeBuilder<ProgressSlider>& b);

    virtual void Initialize() {}
    virtual float Fill() const = 0;
    virtual void SetFill(float value) = 0;
    // Current <- the level number, next <- level + 1.
    void UpdateLevelLabels();

    void Start() override { UpdateLevelLabels(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Component> levelManager_;
    engine::ListenerId levelListener_ = 0;
};

}  // namespace drapa
