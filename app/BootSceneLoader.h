// BootSceneLoader: the boot scene's one job until the loading screen exists: load the main scene.
#pragma once

#include <memory>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/SceneManager.h"

namespace drapa::app {

class BootSceneLoader : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "BootSceneLoader";
    int mainSceneIndex = 1;

    void Start() override;
    static void Reflect(engine::TypeBuilder<BootSceneLoader>& b) {
        b.Field("mainSceneIndex", &BootSceneLoader::mainSceneIndex);
    }

private:
    std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace drapa::app
