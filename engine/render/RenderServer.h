// RenderServer: the renderer behind opaque mesh and texture ids, so scene objects never hold a GL
// name and a headless run swaps in the null server. Each frame the caller hands over a RenderFrame;
// the server draws it (3D pass, world sprites and labels, then the UI list and the debug overlay).
// Depends on RenderFrame, Mesh and Image; the implementations bring OpenGL or nothing.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderId.h"

namespace engine {

class Window;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // mesh instances drawn (particles drawn as meshes included)
    int triangles = 0;
    int batches = 0;  // material + mesh groups of the 3D pass
    float frameSeconds = 0.0f;
    // The previous frame's own work (update, physics, drawing, swap), without the loop's wait for
    // the next frame: what tells whether the game keeps its frame rate, where the interval only
    // shows the pacing. Where the swap waits for the display's refresh that wait counts too (a
    // software rasteriser does its drawing inside the swap, so it cannot be left out). Zero when
    // nobody measures it.
    float workSeconds = 0.0f;
    int ballCount = 0;
};

class RenderServer {
public:
    virtual ~RenderServer() = default;

    // Which back end this is ("gl", "gles" or "null"), for the start-up log and tests.
    virtual const char* GetBackendName() const = 0;

    // Meshes. A mesh with an index past its vertices (or no triangles) logs a line and gives a null
    // id; missing normals or uvs are filled with defaults.
    virtual MeshId CreateMesh(const Mesh& mesh) = 0;
    virtual bool UpdateMesh(MeshId id, const Mesh& mesh) = 0;
    virtual void DestroyMesh(MeshId id) = 0;
    virtual bool IsValidMesh(MeshId id) const = 0;
    // Bounds of the mesh as created; empty for an unknown id.
    virtual Bounds GetMeshBounds(MeshId id) const = 0;

    // Textures from RGBA images; an empty image gives a null id and a log line.
    virtual TextureId CreateTexture(const Image& image) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    virtual bool IsValidTexture(TextureId id) const = 0;
    virtual glm::ivec2 GetTextureSize(TextureId id) const = 0;

    // Draws one frame into the window's back buffer (the caller presents it). Instances naming an
    // unknown mesh or no material are skipped.
    virtual void DrawFrame(const RenderFrame& frame) = 0;
    // Figures of the last DrawFrame.
    virtual RenderStats GetStats() const = 0;

    // The last frame's pixels, top row first; empty on the null server.
    virtual Image ReadPixels() = 0;
    virtual glm::ivec2 GetDrawableSize() const = 0;

    virtual void SetDebugOverlayVisible(bool visible) = 0;
    virtual bool IsDebugOverlayVisible() const = 0;

    // The font labels without their own font use; null when no CJK font is installed.
    virtual std::shared_ptr<const Font> GetDefaultFont() = 0;
};

// The GL server on the window's context, or the null server when `window` is null or the context
// cannot run our shaders (one log line). Never returns null.
std::unique_ptr<RenderServer> CreateRenderServer(Window* window);

}  // namespace engine
