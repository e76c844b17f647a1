// GameApp: engine and game set-up, the boot, the frame loop.
#include "app/GameApp.h"

#include <chrono>
#include <thread>

#include "app/GameTypes.h"
#include "core/SimplePool.h"
#include "core/SingletonRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EngineLoop.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace drapa::app {

namespace {
constexpr float kDesktopFixedStep = 0.02f;
constexpr float kAndroidFixedStep = 0.025f;

}  // namespace

GameApp::GameApp(const AppOptions& options) : options_(options) {}

GameApp::~GameApp() {
    loop_.reset();
    world_.reset();
    // Flushes the player's store before the process ends.
    engine::PreferenceStore::ReplaceGlobal(nullptr);
}

bool GameApp::Boot() {
    engine::Application::SetPlatform(options_.android ? engine::RuntimePlatform::Android
                                                      : engine::RuntimePlatform::Desktop);
    engine::Application::SetPersistentDataPath(
        options_.dataDir.empty() ? engine::Application::DefaultDataPath() : options_.dataDir);
    engine::PreferenceStore::ReplaceGlobal(
        engine::PreferenceStore::OpenInFolder(engine::Application::persistentDataPath()));
    if (!options_.contentDir.empty()) engine::Resources::SetContentRoot(options_.contentDir);
    if (!engine::Resources::Exists("scenes/boot.json")) {
        engine::Log::Error("drapa: no game content in '" + engine::Resources::contentRoot() +
                           "' (scenes/boot.json is missing); pass --content-dir");
        return false;
    }

    RegisterAllTypes();
    SingletonRegistry::ResetAll();
    SimplePool::Reset();

    world_ = std::make_unique<engine::World>();
    loop_ = std::make_unique<engine::EngineLoop>(*world_);
    engine::Time::SetFixedDeltaTime(options_.android ? kAndroidFixedStep : kDesktopFixedStep);
    engine::SceneManager::SetBuildScenes({"scenes/boot", "scenes/main"});
    engine::Log::Info(std::string("drapa ") + DRAPA_VERSION + " on " +
                      (options_.android ? "android" : "desktop") + ", data in " +
                      engine::Application::persistentDataPath());
    engine::SceneManager::sceneLoaded().Add(
        [](int index) { engine::Log::Info("drapa: scene " + std::to_string(index) + " is active"); });
    return engine::SceneManager::LoadSceneImmediate(0);
}

int GameApp::Run() {
    if (!Boot()) return 1;
    const int fps = 60;
    const float frameTime = 1.0f / float(fps);
    long frame = 0;
    auto next = std::chrono::steady_clock::now();
    while (!engine::Application::quitRequested()) {
        if (options_.frames && frame >= *options_.frames) break;
        // Headless runs are deterministic: every frame takes exactly one frame time.
        loop_->Frame(frameTime);
        ++frame;
        if (!options_.headless) {
            next += std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(next);
        }
    }
    loop_->Quit();
    engine::Log::Info("drapa: ran " + std::to_string(frame) + " frames");
    return 0;
}

}  // namespace drapa::app
