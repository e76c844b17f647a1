// RenderSystem: assets are keyed by address but checked through a weak pointer, so a new mesh that
// lands on a freed one's address is uploaded afresh instead of drawing the old triangles.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLods.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
// Each Render call runs one pass: the screen size is taken from the server, the brain places the
// camera, Collect fills frame_ from the live component lists, and the server draws it. The camera
// comes first because culling, mesh choice and label growth all use the view built from it. Mesh
// and texture ids come from two caches that hold their assets weakly, and a periodic sweep
// destroys the ids whose assets have gone. gMain points at the system constructed last.
RenderSystem* gMain = nullptr;
// Counts drawn frames only, so a freed asset's server copy can outlive it by up to this many of
// them.
constexpr int kSweepFrames = 120;
}  // namespace

RenderSystem::RenderSystem(RenderServer& server) : server_(server) {
    gMain = this;
}

RenderSystem::~RenderSystem() {
    // The server is held by reference and must still be alive here.
    for (auto& [key, cached] : meshes_)
        server_.DestroyMesh(cached.info.id);
    for (auto& [key, cached] : textures_)
        server_.DestroyTexture(cached.id);
    // Destroying an older system must not unregister a newer one that has since taken the pointer.
    if (gMain == this) gMain = nullptr;
}

RenderSystem* RenderSystem::GetMain() {
    return gMain;
}

MeshId RenderSystem::GetMeshId(const std::shared_ptr<const Mesh>& mesh) {
    return GetMeshDrawInfo(mesh).id;
}

// The reference points into a map node. Uploading other meshes leaves it valid, but a sweep or a
// replacement that erases this entry does not, so don't keep it across frames.
const MeshDrawInfo& RenderSystem::GetMeshDrawInfo(const std::shared_ptr<const Mesh>& mesh) {
    static const MeshDrawInfo kNone;
    if (!mesh) return kNone;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // An expired asset locks to null, which never equals the non-null mesh, so a reused
        // address falls through to a fresh upload. A live match returns without comparing
        // contents, so edits to an uploaded mesh are not picked up here.
        if (it->second.asset.lock() == mesh) return it->second.info;
        server_.DestroyMesh(it->second.info.id);
        meshes_.erase(it);
    }
    // A bad mesh is remembered with a null id, so it is reported once, not every frame.
    CachedMesh cached;
    cached.asset = mesh;
    cached.info.id = server_.CreateMesh(*mesh);
    const Bounds bounds = mesh->ComputeBounds();
    cached.info.centre = bounds.center;
    cached.info.radius = glm::length(bounds.extents);
    if (const MeshLodChain* chain = MeshLods::Find(mesh); chain && cached.info.id.IsValid()) {
        for (const MeshLod& lod : *chain) {
            if (!lod.mesh) continue;
            const MeshId id = GetMeshDrawInfo(lod.mesh).id;
            if (!id.IsValid()) continue;
            cached.info.lods.push_back({lod.belowPixels, id});
            cached.lods.push_back(lod.mesh);
        }
    }
    // Inserted after the stand-ins, which may have added entries (map nodes do not move).
    CachedMesh& slot = meshes_[mesh.get()];
    slot = std::move(cached);
    return slot.info;
}

TextureId RenderSystem::GetTextureId(const std::shared_ptr<const Image>& image) {
    if (!image) return {};
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        if (it->second.asset.lock() == image) return it->second.id;
        server_.DestroyTexture(it->second.id);
        textures_.erase(it);
    }
    TextureId id = server_.CreateTexture(*image);
    // A null id is stored too, so an image that failed is not tried again while it lives.
    textures_[image.get()] = {image, id};
    return id;
}

void RenderSystem::ReleaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.asset.expired()) {
            server_.DestroyMesh(it->second.info.id);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            server_.DestroyTexture(it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

Camera* RenderSystem::UpdateCamera() {
    Camera* camera = Camera::main();
    brain_.Update(camera, Time::deltaTime(), Time::unscaledDeltaTime(), Time::realtimeSinceStartup());
    return camera;
}

namespace {
// Tests a sphere around the quad, measured from the transformed corners so rotation and uneven
// scale count. With pivot (0.5, 0.5), size (2, 4) and no scaling, the corners run from (-1, -2) to
// (1, 2) and the radius is about 2.24.
bool IsSpriteVisible(const ViewSelection& view, const SpriteDesc& d) {
    const glm::vec2 lo = -d.pivot * d.size, hi = lo + d.size;
    const glm::vec3 centre = glm::vec3(d.world * glm::vec4((lo + hi) * 0.5f, 0.0f, 1.0f));
    float radius = 0.0f;
    for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)})
        radius = std::max(radius, glm::length(glm::vec3(d.world * glm::vec4(corner, 0.0f, 1.0f)) - centre));
    return view.IsVisible(centre, radius);
}
}  // namespace

// A label's em height raised to its floor of screen pixels, within its growth limit.
static float GrowToScreenFloor(const ViewSelection& view, const glm::vec3& at, float size,
                               const TextLabel& l) {
    const float pixels = view.GetPixelDiameter(at, size * 0.5f);
    // The negated comparison also catches NaN; a label with no usable pixel size keeps its own
    // size.
    if (!(pixels > 0.0f) || !std::isfinite(pixels) || pixels >= l.minScreenPixels) return size;
    // With a floor of 24 and a limit of 1.8, a label covering 16 pixels grows 1.5 times, while one
    // covering 10 would need 2.4 and stops at 1.8. The inner max keeps the upper bound from
    // falling below the lower, which std::clamp requires.
    const float growth = std::clamp(l.minScreenPixels / pixels, 1.0f, std::max(l.maxGrowth, 1.0f));
    return size * growth;
}

void RenderSystem::Collect() {
    frame_.Clear();
    FrameSettings& s = frame_.settings;
    s.frameSeconds = Time::unscaledDeltaTime();
    s.ballCount = ballCount_;
    s.workSeconds = workSeconds_;

    Camera* camera = UpdateCamera();
    ViewSelection view;  // without a camera nothing is culled
    if (camera) {
        s.camera.view = camera->GetViewMatrix();
        s.camera.projection = camera->GetProjectionMatrix();
        // Uses the height Render has just set, so pixel sizes match the current drawable.
        view = ViewSelection(s.camera.view, s.camera.projection, static_cast<float>(Screen::height()));
        s.camera.position = camera->transform()->position();
        s.camera.backgroundColor = camera->backgroundColor.ToVec4();
        s.camera.clearColor = camera->clearColor;
    }
    const std::vector<Light*>& lights = Light::All();
    if (!lights.empty()) {
        // Only the first light in the list reaches the frame.
        const Light* light = lights.front();
        s.light.direction = light->transform()->forward();
        s.light.color = glm::vec3(light->color.ToVec4());
        s.light.intensity = light->intensity;
        s.light.ambient = glm::vec3(light->ambientColor.ToVec4());
        s.shadow.enabled = light->shadows;
    }
    s.fog.color = glm::vec3(RenderSettings::fogColor.ToVec4());
    s.fog.start = RenderSettings::fogStartDistance;
    // Fog off is expressed as an end equal to the start, for example 30 and 30 instead of 30 and
    // 150.
    s.fog.end = RenderSettings::fog ? RenderSettings::fogEndDistance : RenderSettings::fogStartDistance;
    s.shadow.strength = RenderSettings::shadowStrength;
    s.shadow.groundY = RenderSettings::shadowGroundY;
    s.shadow.fadeHeight = RenderSettings::shadowFadeHeight;
    s.shadow.spread = RenderSettings::shadowSpread;

    // Culling and level of detail happen here, before batching, so neither the server nor the
    // batcher ever sees what the camera cannot.
    culled_ = 0;
    frame_.instances.reserve(MeshRenderer::All().size());
    for (MeshRenderer* r : MeshRenderer::All()) {
        const MeshFilter* filter = r->GetMeshFilter();
        // The instance carries this raw pointer without owning it, so the material must stay alive
        // until DrawFrame has run.
        const Material* material = r->sharedMaterial().get();
        if (!filter || !filter->sharedMesh || !material) continue;
        const MeshDrawInfo& info = GetMeshDrawInfo(filter->sharedMesh);
        if (!info.id.IsValid()) continue;
        const glm::mat4& world = r->transform()->localToWorldMatrix();
        const MeshId id = view.Select(info, world);
        if (!id.IsValid()) {
            ++culled_;
            continue;
        }
        InstanceDesc desc{id, material, world, glm::vec4(1.0f), r->castShadows};
        if (desc.castsShadow && shadowGround_ && s.shadow.enabled) {
            // Only what is in view asks: the query is a ray cast per caster.
            const glm::vec3 centre = glm::vec3(world * glm::vec4(info.centre, 1.0f));
            // Takes the length of the world matrix's Y column as the scale for the whole sphere.
            // The query starts at the centre, so the scaled radius is added to the fade height:
            // radius 0.5, scale 2 and fade height 3 give a reach of 4.
            const float scale = glm::length(glm::vec3(world[1]));
            const std::optional<float> ground =
                shadowGround_(centre, info.radius * scale + s.shadow.fadeHeight);
            if (ground && std::isfinite(*ground))
                desc.shadowGroundY = *ground;
            else
                desc.castsShadow = false;
        }
        frame_.instances.push_back(desc);
    }
    for (ParticleSystem* p : ParticleSystem::All()) {
        if (p->particleCount() == 0) continue;
        ParticleBatch batch;
        batch.material = p->material.get();
        batch.mesh = GetMeshId(p->mesh);
        p->GetEmitter().AppendParticles(batch.particles);
        frame_.particles.push_back(std::move(batch));
    }
    for (TrailRenderer* t : TrailRenderer::All()) {
        Trail trail = t->BuildTrail();
        // A single point has no segment to draw.
        if (trail.points.size() >= 2) frame_.trails.push_back(std::move(trail));
    }
    for (SpriteRenderer* sr : SpriteRenderer::All()) {
        SpriteDesc d;
        // Runs before the visibility test, so a sprite out of view still gets its texture
        // uploaded.
        d.texture = GetTextureId(sr->sprite);
        d.material = sr->sharedMaterial.get();
        d.world = sr->transform()->localToWorldMatrix();
        d.size = sr->GetWorldSize();
        d.color = sr->color.ToVec4();
        // Road surfaces are sprites thirty units long; the ones behind the camera or far past the
        // fog are dropped here like meshes.
        if (!IsSpriteVisible(view, d)) {
            ++culled_;
            continue;
        }
        frame_.sprites.push_back(d);
    }
    for (TextLabel* l : TextLabel::All()) {
        if (l->text.empty()) continue;
        WorldLabel label;
        label.text = l->text;
        label.position = l->transform()->position();
        label.size = l->fontSize * l->transform()->lossyScale().y;
        if (l->minScreenPixels > 0.0f && label.size > 0.0f)
            label.size = GrowToScreenFloor(view, label.position, label.size, *l);
        label.color = l->color.ToVec4();
        label.outlineColor = l->outlineColor.ToVec4();
        label.font = l->font;
        label.onTop = l->alwaysOnTop;
        if (!l->faceCamera) {
            label.right = l->transform()->right();
            label.up = l->transform()->up();
        }
        frame_.labels.push_back(std::move(label));
    }
    frame_.ui = std::move(ui_);
    // A moved-from list has no guaranteed contents, so it is cleared before UI systems fill it for
    // the next frame.
    ui_.Clear();
}

void RenderSystem::Render() {
    const glm::ivec2 drawable = server_.GetDrawableSize();
    Screen::SetSize(drawable.x, drawable.y);
    if (!drawing_) {
        UpdateCamera();
        // UI systems may keep adding while drawing is off; without this the list would grow every
        // frame.
        ui_.Clear();
        return;
    }
    Collect();
    server_.DrawFrame(frame_);
    // Sweeping after DrawFrame means no id is destroyed between being collected and being drawn.
    if (++framesSinceSweep_ >= kSweepFrames) {
        framesSinceSweep_ = 0;
        ReleaseUnused();
    }
}

}  // namespace engine
