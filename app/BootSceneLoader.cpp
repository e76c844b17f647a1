// BootSceneLoader: hands over to the main scene.
#include "app/BootSceneLoader.h"

namespace drapa::app {

void BootSceneLoader::Start() {
    load_ = engine::SceneManager::LoadSceneAsync(mainSceneIndex);
}

}  // namespace drapa::app
