// RenderTypes: one list, so a new render component cannot be forgotten in one loader and not another.
#include "engine/render/RenderTypes.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

void RegisterRenderTypes() {
    RegisterType<Camera>();
    RegisterType<MeshFilter>();
    RegisterType<MeshRenderer>();
    RegisterType<Light>();
    RegisterType<ParticleSystem>();
    RegisterType<TrailRenderer>();
    RegisterType<SpriteRenderer>();
    RegisterType<TextLabel>();
    RegisterType<VirtualCamera>();
    RegisterType<ImpulseSource>();
}

}  // namespace engine
