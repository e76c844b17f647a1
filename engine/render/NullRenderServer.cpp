// NullRenderServer: counts draws the way the GL server groups them, so headless runs and tests see
// the same draw-call figures a window would show.
#include "engine/render/NullRenderServer.h"

#include "engine/core/Log.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshUpload.h"

namespace engine {

// Meshes go through the same PackMesh check a GPU upload would need, but only their bounds are
// stored under the id; textures likewise keep only width and height. DrawFrame groups instances
// just to count them, leaving the result in stats_ for GetStats until the next frame.
MeshId NullRenderServer::CreateMesh(const Mesh& mesh) {
    PackedMesh packed;
    std::string error;
    if (!PackMesh(mesh, packed, error)) {
        Log::Error("RenderServer::CreateMesh: " + error);
        return {};
    }
    return meshes_.Insert(packed.bounds);
}

bool NullRenderServer::UpdateMesh(MeshId id, const Mesh& mesh) {
    // Points into the table's slot, so writing through it later changes the bounds while the id
    // stays the same.
    Bounds* bounds = meshes_.Get(id);
    if (!bounds) return false;
    PackedMesh packed;
    std::string error;
    // Packing into a local first means a rejected mesh leaves the stored bounds untouched.
    if (!PackMesh(mesh, packed, error)) {
        Log::Error("RenderServer::UpdateMesh: " + error + "; the old mesh stays");
        return false;
    }
    *bounds = packed.bounds;
    return true;
}

Bounds NullRenderServer::GetMeshBounds(MeshId id) const {
    const Bounds* bounds = meshes_.Get(id);
    return bounds ? *bounds : Bounds{};
}

TextureId NullRenderServer::CreateTexture(const Image& image) {
    if (image.IsEmpty()) {
        Log::Error("RenderServer::CreateTexture: empty image");
        return {};
    }
    return textures_.Insert({image.width, image.height});
}

glm::ivec2 NullRenderServer::GetTextureSize(TextureId id) const {
    const glm::ivec2* size = textures_.Get(id);
    return size ? *size : glm::ivec2(0);
}

void NullRenderServer::DrawFrame(const RenderFrame& frame) {
    InstanceBatcher batcher;
    // Only frame.instances are counted; particles, trails, sprites, labels and UI add nothing to
    // the figures. Instances whose mesh id is no longer valid are skipped.
    for (const InstanceDesc& d : frame.instances)
        if (IsValidMesh(d.mesh)) batcher.Add(d.mesh, d.material, d.world, d.tint);
    batcher.Finish();
    // Resets every field, so nothing carries over from the previous frame.
    stats_ = {};
    stats_.batches = static_cast<int>(batcher.GetBatches().size());
    stats_.instances = static_cast<int>(batcher.GetInstanceCount());
    stats_.drawCalls = stats_.batches;
    stats_.frameSeconds = frame.settings.frameSeconds;
    stats_.ballCount = frame.settings.ballCount;
    stats_.workSeconds = frame.settings.workSeconds;
}

std::shared_ptr<const Font> NullRenderServer::GetDefaultFont() {
    if (!fontTried_) {
        // Set before loading, so a load that yields null is not retried on each call.
        fontTried_ = true;
        font_ = Font::LoadDefault();
    }
    return font_;
}

}  // namespace engine
