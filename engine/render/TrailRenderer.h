// TrailRenderer: a ribbon behind a moving object, `time` seconds long, narrowing from startWidth
// to endWidth, coloured by an editor gradient (head 0, tail 1). Depends on the core object model
// and TrailRecorder.
#pragma once

#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/LiveList.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/TrailRecorder.h"

namespace engine {

class TrailRenderer : public Component, public LiveList<TrailRenderer> {
public:
    static constexpr const char* kTypeName = "TrailRenderer";

    float time = 0.5f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    bool emitting = true;
    Gradient colorGradient;
    std::shared_ptr<Material> material;

    static void Reflect(TypeBuilder<TrailRenderer>& b);

    void Clear() { recorder_.Clear(); }
    int positionCount() const { return recorder_.GetPointCount(); }

    void OnEnable() override;
    void OnDisable() override { Leave(); }
    void LateUpdate() override;

    Trail BuildTrail() const;

private:
    TrailRecorder recorder_;
};

}  // namespace engine
