// TestWorld: a fresh world and frame loop per test, stepped with a fixed frame time and no sleeping;
// captures log lines so tests can check what the game wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/EngineLoop.h"

namespace testkit {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines containing `text`.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int listener_ = 0;
};

class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 50.0f;  // one fixed step per frame at the desktop step

    TestWorld();
    ~TestWorld();

    engine::World& world() { return *world_; }
    engine::EngineLoop& loop() { return *loop_; }
    void Step(int frames = 1, float dt = kFrame) { loop_->RunFrames(frames, dt); }

    LogCapture log;

private:
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::EngineLoop> loop_;
};

}  // namespace testkit
