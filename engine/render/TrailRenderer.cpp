// TrailRenderer: an object that comes back from a pool must not draw a ribbon from where it was, so
// enabling starts a fresh trail.
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace engine {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& b) {
    b.Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("colorGradient", &TrailRenderer::colorGradient)
        .Field("material", &TrailRenderer::material);
}

void TrailRenderer::OnEnable() {
    recorder_.Clear();
    Join();
}

void TrailRenderer::LateUpdate() {
    TrailSettings& s = recorder_.settings;
    s.time = time;
    s.minVertexDistance = minVertexDistance;
    s.startWidth = startWidth;
    s.endWidth = endWidth;
    s.emitting = emitting;
    recorder_.Update(Time::deltaTime(), transform()->position());
}

Trail TrailRenderer::BuildTrail() const {
    Trail trail = recorder_.BuildTrail(material.get());
    trail.gradient = ToGradientKeys(colorGradient);
    return trail;
}

}  // namespace engine
