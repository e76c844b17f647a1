// SceneManager: the game's scenes by build index (0 boot, 1 main), each built from a content file
// { "name": ..., "objects": [ <prefab node>, ... ] }. Loading a scene destroys the objects of the
// scene before, except those marked to survive loads. An asynchronous load prepares the scene and
// holds at progress 0.9 until activation is allowed; activation happens at the start of a frame.
// Depends on World, PrefabLibrary, Resources, Event.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<> completed;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool prepared_ = false;
    int scene_ = -1;
};

class SceneManager {
public:
    // Content paths by build index, e.g. {"scenes/boot", "scenes/main"}.
    static void SetBuildScenes(std::vector<std::string> paths);
    static int sceneCountInBuildSettings();
    static int activeSceneIndex();

    // Replaces the active scene at the start of the next frame.
    static void LoadScene(int index);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    // Builds a scene now (the first scene at start-up, tests).
    static bool LoadSceneImmediate(int index);

    // Called by the frame loop at the start of every frame.
    static void Tick();
    static Event<int>& sceneLoaded();
    static void Reset();

private:
    static bool Activate(int index);
};

}  // namespace engine
