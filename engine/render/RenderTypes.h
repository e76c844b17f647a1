// RenderTypes: makes the render components known by name to prefab files (Camera, MeshFilter,
// MeshRenderer, Light, ParticleSystem, TrailRenderer, SpriteRenderer, TextLabel, VirtualCamera,
// ImpulseSource). Call once at start-up, before loading content. Depends on the core's reflection.
#pragma once

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
