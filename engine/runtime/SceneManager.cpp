// SceneManager: scene files to live objects, with held activation.
#include "engine/runtime/SceneManager.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Resources.h"

namespace engine {

namespace {
// Loads scenes in two stages: a file becomes a template in the prefab library, then copies of the
// template's roots are activated in the world. LoadSceneAsync queues an operation and Tick serves
// only the front one, preparing it in one call and activating it in a later one once allowed, so a
// held operation also holds those behind it. LoadSceneImmediate bypasses the queue. Scene indices
// are positions in gScenes.
std::vector<std::string> gScenes;
std::vector<std::shared_ptr<AsyncOperation>> gPending;
Event<int> gSceneLoaded;

// Finds a template that Build has already made, under the same ".scene" name, or null. The index
// must already be in range.
GameObject* PrepareScene(int index) {
    const std::string& path = gScenes[size_t(index)];
    return Resources::Prefabs().Find(path + ".scene");
}

// Scene files list root objects; as a template they hang under one holder so references between
// roots ("@Canvas/Button") resolve inside the file.
class SceneReader {
public:
    static GameObject* Build(int index) {
        const std::string& path = gScenes[size_t(index)];
        auto text = Resources::ReadText(path + ".json");
        if (!text) {
            Log::Error("SceneManager: no scene file '" + path + ".json'");
            return nullptr;
        }
        BoundedJsonResult parsed = ParseBoundedJson(*text);
        if (!parsed.ok() || !parsed.value.is_object()) {
            Log::Error(path + ".json: not a JSON object" + (parsed.ok() ? "" : " (" + parsed.error + ")") +
                       "; the scene stays empty");
            return nullptr;
        }
        const nlohmann::json& doc = parsed.value;
        nlohmann::json holder = nlohmann::json::object();
        holder["name"] = doc.value("name", path);
        // The file's "objects" become the holder's "children": {"name":"Menu","objects":[A,B]}
        // turns into {"name":"Menu","children":[A,B]}. Without "objects" the holder has no
        // children and the scene is empty.
        holder["children"] = doc.contains("objects") ? doc["objects"] : nlohmann::json::array();
        return Resources::Prefabs().LoadFromText(holder.dump(), path + ".json", path + ".scene");
    }
};
}  // namespace

void SceneManager::SetBuildScenes(std::vector<std::string> paths) {
    gScenes = std::move(paths);
}
int SceneManager::sceneCountInBuildSettings() {
    return int(gScenes.size());
}
int SceneManager::activeSceneIndex() {
    World* w = World::CurrentOrNull();
    return w ? w->activeScene() : 0;
}

bool SceneManager::Activate(int index) {
    // Checked before anything is destroyed, so a bad index leaves the current scene as it was.
    if (index < 0 || index >= int(gScenes.size())) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(index));
        return false;
    }
    World& world = World::Current();
    GameObject* holder = PrepareScene(index);
    // Builds on the spot when no Tick prepared the scene. If this fails too, the old objects are
    // still destroyed and the new scene becomes active with nothing in it.
    if (!holder) holder = SceneReader::Build(index);
    for (int scene = 0; scene < int(gScenes.size()); ++scene)
        world.DestroySceneObjects(scene);
    world.SetActiveScene(index);
    if (holder) {
        // Only the holder's children are copied; the holder stays behind as the template for the
        // next load.
        std::vector<const GameObject*> roots;
        for (Transform* t : holder->transform()->children())
            roots.push_back(t->gameObject());
        CopyContext ctx;
        std::vector<GameObject*> live = CopyRoots(roots, ctx);
        // Activation waits until all roots are copied, so code it runs doesn't meet a half-copied
        // scene.
        for (GameObject* go : live)
            world.ActivateSubtree(*go);
    }
    gSceneLoaded.Fire(index);
    return true;
}

bool SceneManager::LoadSceneImmediate(int index) {
    return Activate(index);
}

void SceneManager::LoadScene(int index) {
    // Nothing changes before this returns: with an empty queue, the first Tick prepares the scene
    // and the second activates it.
    auto op = LoadSceneAsync(index);
    op->allowSceneActivation = true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = index;
    gPending.push_back(op);
    return op;
}

void SceneManager::Tick() {
    if (gPending.empty()) return;
    auto op = gPending.front();
    if (!op->prepared_) {
        // Reading and building the templates is the load; activation is what the hold holds back.
        if (op->scene_ >= 0 && op->scene_ < int(gScenes.size()) && !PrepareScene(op->scene_))
            SceneReader::Build(op->scene_);
        op->prepared_ = true;
        op->progress_ = 0.9f;
        return;
    }
    if (!op->allowSceneActivation) return;
    // Removed before activation, so a sceneLoaded listener that queues a load or calls Reset finds
    // the queue without this operation. The local pointer keeps it alive.
    gPending.erase(gPending.begin());
    Activate(op->scene_);
    op->progress_ = 1.0f;
    op->done_ = true;
    // Fired last, so listeners see full progress and the operation done.
    op->completed.Fire();
}

Event<int>& SceneManager::sceneLoaded() {
    return gSceneLoaded;
}

// Waiting operations are dropped without being marked done or firing completed; the scene list is
// kept.
void SceneManager::Reset() {
    gPending.clear();
    gSceneLoaded.Clear();
}

}  // namespace engine
