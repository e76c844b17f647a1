// LoadingScreenController: the cover over the main scene while a level is being built: shown at
// the level's initialisation, hidden once its pieces are generated. The object carrying it is the
// cover; it lives across scene loads. Depends on ComponentSingleton, LevelManager.
#pragma once

#include "core/ComponentSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace drapa::Duvodudezed::Core {

class LoadingScreenController : public ComponentSingleton<LoadingScreenController> {
public:
    static constexpr const char* kTypeName = "LoadingScreenController";
    static void Reflect(engine::TypeBuilder<LoadingScreenController>&) {}

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool listening() const { return listening_; }

private:
    engine::Routine WaitForLevelManager();

    engine::ListenerId onInit_ = 0, onGenerated_ = 0;
    bool listening_ = false;
};

}  // namespace drapa::Duvodudezed::Core
