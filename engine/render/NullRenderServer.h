// NullRenderServer: the renderer for headless runs and tests: keeps mesh and texture ids valid and
// their bounds and sizes known, counts what a frame would draw, and draws nothing.
// Depends on RenderServer.
#pragma once

#include "engine/render/RenderServer.h"

namespace engine {

class NullRenderServer final : public RenderServer {
public:
    explicit NullRenderServer(glm::ivec2 drawableSize = {540, 960}) : drawableSize_(drawableSize) {}

    const char* GetBackendName() const override { return "null"; }

    MeshId CreateMesh(const Mesh& mesh) override;
    bool UpdateMesh(MeshId id, const Mesh& mesh) override;
    void DestroyMesh(MeshId id) override { meshes_.Remove(id); }
    bool IsValidMesh(MeshId id) const override { return meshes_.Get(id) != nullptr; }
    Bounds GetMeshBounds(MeshId id) const override;

    TextureId CreateTexture(const Image& image) override;
    void DestroyTexture(TextureId id) override { textures_.Remove(id); }
    bool IsValidTexture(TextureId id) const override { return textures_.Get(id) != nullptr; }
    glm::ivec2 GetTextureSize(TextureId id) const override;

    void DrawFrame(const RenderFrame& frame) override;
    RenderStats GetStats() const override { return stats_; }

    Image ReadPixels() override { return {}; }
    glm::ivec2 GetDrawableSize() const override { return drawableSize_; }
    void SetDrawableSize(glm::ivec2 size) { drawableSize_ = size; }

    void SetDebugOverlayVisible(bool visible) override { overlay_ = visible; }
    bool IsDebugOverlayVisible() const override { return overlay_; }
    std::shared_ptr<const Font> GetDefaultFont() override;

private:
    RenderSlotTable<Bounds, MeshId> meshes_;
    RenderSlotTable<glm::ivec2, TextureId> textures_;
    RenderStats stats_;
    glm::ivec2 drawableSize_;
    bool overlay_ = false;
    bool fontTried_ = false;
    std::shared_ptr<const Font> font_;
};

}  // namespace engine
