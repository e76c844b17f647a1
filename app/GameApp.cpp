// GameApp: engine and game set-up, the boot, the frame loop.
#include "app/GameApp.h"

#include <chrono>
#include <optional>
#include <thread>

#include "app/Bot.h"
#include "app/EngineSystems.h"
#include "app/ExitStatus.h"
#include "app/GameTypes.h"
#include "app/Presentation.h"
#include "app/PublisherHost.h"
#include "core/SimplePool.h"
#include "game/meta/BinaryPrefs.h"
#include "engine/device/DesktopReachability.h"
#include "engine/input/InputSystem.h"
#include "core/SingletonRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialFiles.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EngineLoop.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "game/generation/LevelSetCohort.h"
#include "platform/Brask.h"
#include "platform/PreLoader.h"

namespace drapa::app {

namespace {
constexpr float kDesktopFixedStep = 0.02f;
constexpr float kAndroidFixedStep = 0.025f;

}  // namespace

GameApp::GameApp(const AppOptions& options) : options_(options) {}

GameApp::~GameApp() {
    // A process may run several games (tests): each says its scenes once.
    if (sceneListener_) engine::SceneManager::sceneLoaded().Remove(sceneListener_);
    if (loop_ && bot_) loop_->RemoveSystem(bot_.get());
    if (loop_ && presentation_) presentation_->Uninstall(*loop_);
    if (loop_ && publisher_) publisher_->Uninstall(*loop_);
    if (loop_ && systems_) systems_->Uninstall(*loop_);
    loop_.reset();
    world_.reset();
    // The world goes before the systems its components talk to.
    presentation_.reset();
    systems_.reset();
    publisher_.reset();
    // Flushes the player's stores before the process ends (or the next game of a test opens them).
    engine::PreferenceStore::ReplaceGlobal(nullptr);
    BinaryPrefs::Close();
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

    // A content file that cannot be built at all leaves a level that cannot be made or played (a
    // template cut in half restarted its level forever): the run stops, naming the file.
    engine::Resources::Prefabs().SetFileFailureHandler([](const std::string& line) {
        engine::Log::Error("drapa: stopping, the game cannot go on without this file: " + line);
        engine::Application::QuitWithStatus(kExitContentCannotMakeALevel);
    });
    RegisterAllTypes();
    // Prefabs name materials, so the palette loads before any of them.
    engine::LoadMaterialFiles();
    SingletonRegistry::ResetAll();
    SimplePool::Reset();

    world_ = std::make_unique<engine::World>();
    loop_ = std::make_unique<engine::EngineLoop>(*world_);
    const bool shooting = !options_.screenshot.empty();
    // Screenshots are silent: no sound device is opened for them.
    systems_ =
        std::make_unique<EngineSystems>(EngineSystemOptions{options_.headless || shooting, options_.offline});
    publisher_ = std::make_unique<PublisherHost>(options_, !options_.headless && !shooting);
    publisher_->Install(*loop_);
    systems_->Install(*loop_);
    presentation_ = std::make_unique<Presentation>(
        PresentationOptions{options_.headless && !shooting, shooting}, *world_);
    if (!presentation_->ok()) return false;
    presentation_->Install(*loop_);
    engine::Time::SetFixedDeltaTime(options_.android ? kAndroidFixedStep : kDesktopFixedStep);
    engine::SceneManager::SetBuildScenes({"scenes/boot", "scenes/main"});
    engine::Log::Info(std::string("drapa ") + DRAPA_VERSION + " on " +
                      (options_.android ? "android" : "desktop") + ", data in " +
                      engine::Application::persistentDataPath());
    sceneListener_ = engine::SceneManager::sceneLoaded().Add(
        [](int index) { engine::Log::Info("drapa: scene " + std::to_string(index) + " is active"); });
    // Cohort records are read before any scene exists, as the boot routine does with remote values.
    if (!options_.remoteConfig.empty()) PreLoader::ApplyRemoteConfigFile(options_.remoteConfig);
    if (!options_.cohort.empty()) {
        // The boot takes the A/B record from the publisher's delivery, so the cohort goes there too.
        AbTestConfig delivered = Brask::GetItemOrDefault<AbTestConfig>();
        SetLevelSetCohort(delivered, options_.cohort);
        Brask::SetItem(delivered);
        SetLevelSetCohort(PreLoader::AbTestConfig, options_.cohort);
    }
    if (options_.seed) engine::Random::Global().InitState(int(*options_.seed));
    // The level state machine reads the stored level when it awakes in the main scene.
    if (options_.level) engine::PreferenceStore::Global().SetInt("Level", int(*options_.level));
    return engine::SceneManager::LoadSceneImmediate(0);
}

void GameApp::ToggleConnection() {
    engine::DesktopReachability& r = systems_->reachability();
    const bool offline = r.IsReachable();
    r.SetOffline(offline);
    engine::Log::Info(std::string("drapa: simulated connection ") + (offline ? "off" : "on") + " (F8)");
}

bool GameApp::Start() {
    if (!Boot()) return false;
    // Nothing here starts a level: the start screen does at the first touch, the player's or the bot's.
    if (options_.bot && presentation_->scriptedInput()) {
        const BotVideos videos = options_.botVideos == "always"  ? BotVideos::Always
                                 : options_.botVideos == "never" ? BotVideos::Never
                                                                 : BotVideos::Random;
        bot_ = std::make_unique<Bot>(*presentation_->scriptedInput(), int(options_.levels.value_or(1)), videos,
                                     options_.seed.value_or(0), options_.botWorst);
        bot_->SetBuyUpgrades(options_.botUpgrades);
        loop_->AddSystem(bot_.get());
    }
    return true;
}

void GameApp::Step(int frames) {
    for (int i = 0; i < frames && !quit(); ++i) {
        loop_->Frame(1.0f / 60.0f);
        if (presentation_->AfterFrame(*loop_, nullptr)) windowClosed_ = true;
    }
}

bool GameApp::quit() const {
    return windowClosed_ || engine::Application::quitRequested();
}

engine::ScriptedInputSource* GameApp::finger() {
    return presentation_ ? presentation_->scriptedInput() : nullptr;
}

host::DesktopHost& GameApp::host() {
    return publisher_->host();
}

int GameApp::Run() {
    if (!Start()) return kExitCannotStart;
    const bool shooting = !options_.screenshot.empty();
    // Headless runs and screenshots are deterministic: every frame takes exactly one frame time.
    const bool fixedClock = options_.headless || shooting;
    std::optional<long> frames = options_.frames;
    if (shooting && !frames) frames = 90;
    long frame = 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    while (!engine::Application::quitRequested()) {
        if (frames && frame >= *frames) break;
        const int fps =
            engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
        float dt = 1.0f / float(fps);
        if (!fixedClock) {
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        const auto workStart = Clock::now();
        loop_->Frame(dt);
        ++frame;
        if (presentation_->input().WasConnectionTogglePressed()) ToggleConnection();
        const bool lastFrame = frames && frame >= *frames;
        if (presentation_->AfterFrame(*loop_, shooting && lastFrame ? &options_.screenshot : nullptr)) break;
        presentation_->SetLastFrameWork(std::chrono::duration<float>(Clock::now() - workStart).count());
        if (!fixedClock) {
            // Paces the loop where vsync is missing; with vsync the swap already waited.
            next += std::chrono::microseconds(1000000 / fps);
            if (next < Clock::now()) next = Clock::now();
            std::this_thread::sleep_until(next);
        }
    }
    loop_->Quit();
    engine::Log::Info("drapa: ran " + std::to_string(frame) + " frames");
    int status = kExitOk;
    if (bot_) {
        loop_->RemoveSystem(bot_.get());
        status = bot_->exitStatus();
        bot_.reset();
    }
    // A failure the game reported (broken content, a screenshot not written) is the cause of the
    // end, whatever the bot saw after it.
    if (engine::Application::exitStatus() != 0) return engine::Application::exitStatus();
    return status;
}

}  // namespace drapa::app
