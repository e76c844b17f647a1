// TestWorld: fixture plumbing.
#include "testkit/TestWorld.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace testkit {

// Gives a test a fresh engine state and a record of its log lines: LogCapture listens for as long
// as it lives, and TestWorld resets shared engine state before it builds a world and loop.
LogCapture::LogCapture() {
    // Each test hears its own lines, whatever an earlier test logged.
    engine::Log::ForgetRepeats();
    listener_ = engine::Log::AddListener(
        [this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveListener(listener_);
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TestWorld::TestWorld() {
    // The log member is already listening here, since members are constructed before this body
    // runs.
    engine::Application::ResetForTests();
    engine::SceneManager::Reset();
    world_ = std::make_unique<engine::World>();
    engine::Resources::ResetPrefabs();
    loop_ = std::make_unique<engine::EngineLoop>(*world_);
    engine::Time::SetFixedDeltaTime(0.02f);
}

TestWorld::~TestWorld() {
    // The loop was built from *world_, so it goes before the world.
    loop_.reset();
    world_.reset();
    engine::Resources::ResetPrefabs();
}

}  // namespace testkit
