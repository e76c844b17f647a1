// GlRenderServer: the RenderServer on OpenGL 3.3 core or OpenGL ES 3.0 (the window's context):
// instanced mesh groups, blob contact shadows, world sprites, labels and the UI list, and pixel
// read-back for screenshots. GL names stay inside the .cpp. Depends on RenderServer and Window.
#pragma once

#include <memory>

#include "engine/render/RenderServer.h"

namespace engine {

class GlRenderServer final : public RenderServer {
public:
    // Null (with a log line) when the shaders do not build on this context. The window must
    // outlive the server: its context holds every GL name the server made.
    static std::unique_ptr<GlRenderServer> Create(Window& window);
    ~GlRenderServer() override;

    const char* GetBackendName() const override;

    MeshId CreateMesh(const Mesh& mesh) override;
    bool UpdateMesh(MeshId id, const Mesh& mesh) override;
    void DestroyMesh(MeshId id) override;
    bool IsValidMesh(MeshId id) const override;
    Bounds GetMeshBounds(MeshId id) const override;

    TextureId CreateTexture(const Image& image) override;
    void DestroyTexture(TextureId id) override;
    bool IsValidTexture(TextureId id) const override;
    glm::ivec2 GetTextureSize(TextureId id) const override;

    void DrawFrame(const RenderFrame& frame) override;
    RenderStats GetStats() const override;

    Image ReadPixels() override;
    // Blocks until every submitted command has run (benches time whole frames with it).
    void WaitForFrame();
    glm::ivec2 GetDrawableSize() const override;

    // Edge smoothing where the context has no multisampling (on by default): the 3D image is drawn
    // into a texture and filtered onto the screen before the UI. Ignored with multisampling.
    void SetPostFilterEnabled(bool enabled);
    // Whether the last frame went through the post filter.
    bool IsPostFilterActive() const;

    void SetDebugOverlayVisible(bool visible) override;
    bool IsDebugOverlayVisible() const override;
    std::shared_ptr<const Font> GetDefaultFont() override;

private:
    struct State;
    explicit GlRenderServer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine
