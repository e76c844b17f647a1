// RenderSystem: the frame system that turns the scene's render components into a RenderFrame each
// frame (main camera, light, fog, mesh renderers, particles, trails, sprites, labels, plus the UI
// list other systems fill) and hands it to the render server. It uploads meshes and sprites on first
// use and frees them once no component holds them. Depends on RenderServer, the render components
// and engine/runtime/FrameSystem.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/render/CameraBrain.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderServer.h"
#include "engine/render/ViewSelection.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

// The ground under a shadow caster: given the caster's centre and the farthest a blob still shows,
// the height of what lies below, or nothing (over a hole the blob goes away). Installed by whoever
// knows the ground (the game asks its physics for the road).
using ShadowGroundQuery = std::function<std::optional<float>(const glm::vec3& centre, float reach)>;

class RenderSystem final : public FrameSystem {
public:
    explicit RenderSystem(RenderServer& server);
    ~RenderSystem() override;

    // The most recently made render system still alive, or null.
    static RenderSystem* GetMain();

    void Render() override;

    RenderServer& GetServer() { return server_; }
    CameraBrain& GetBrain() { return brain_; }
    // UI systems add to this before Render runs; it is emptied after each frame is drawn.
    DrawList2D& GetUiList() { return ui_; }
    // Shown by the debug overlay.
    void SetBallCount(int count) { ballCount_ = count; }
    // Shown by the debug overlay: the main loop's measure of its previous frame's work.
    void SetLastFrameWork(float seconds) { workSeconds_ = seconds; }
    // What the last Render handed to the server (tests read it).
    const RenderFrame& GetLastFrame() const { return frame_; }
    // Off: frames only move the cameras; nothing is collected, batched or handed to the server. For a
    // run that nobody watches (headless), where the server would throw the frame away.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool IsDrawing() const { return drawing_; }

    MeshId GetMeshId(const std::shared_ptr<const Mesh>& mesh);
    // The mesh's id, bounding sphere and stand-ins, uploaded on first use; culling and level of
    // detail read it once per instance.
    const MeshDrawInfo& GetMeshDrawInfo(const std::shared_ptr<const Mesh>& mesh);
    // Without a query every blob lies on RenderSettings::shadowGroundY.
    void SetShadowGround(ShadowGroundQuery query) { shadowGround_ = std::move(query); }
    // Renderers the last collect dropped as outside the view.
    int GetCulledCount() const { return culled_; }
    TextureId GetTextureId(const std::shared_ptr<const Image>& image);

private:
    // The brain places the main camera; game code projects through it even when nothing is drawn.
    Camera* UpdateCamera();
    void Collect();
    void ReleaseUnused();

    template <class T, class Id>
    struct Cached {
        std::weak_ptr<T> asset;
        Id id;
    };
    struct CachedMesh {
        std::weak_ptr<const Mesh> asset;
        MeshDrawInfo info;
        std::vector<std::shared_ptr<const Mesh>> lods;  // keeps the stand-ins' entries alive
    };

    RenderServer& server_;
    CameraBrain brain_;
    RenderFrame frame_;
    DrawList2D ui_;
    int ballCount_ = 0;
    float workSeconds_ = 0.0f;
    int framesSinceSweep_ = 0;
    bool drawing_ = true;
    int culled_ = 0;
    ShadowGroundQuery shadowGround_;
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
    std::unordered_map<const Image*, Cached<const Image, TextureId>> textures_;
};

}  // namespace engine
