// ImpulseSource: sends a shake to the camera: a signal shape (how long, how strong, how fast) times
// a force. Light, medium and heavy shapes are ready-made; the CameraBrain sums every live impulse
// into the main camera's pose. Impulses run on real time, so a slowed game still shakes.
// Depends on the core object model.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

struct ImpulseSignal {
    float duration = 0.25f;   // seconds
    float amplitude = 0.25f;  // world units of sway at force 1
    float frequency = 18.0f;  // oscillations per second

    static ImpulseSignal Light() { return {0.15f, 0.08f, 22.0f}; }
    static ImpulseSignal Medium() { return {0.3f, 0.2f, 18.0f}; }
    static ImpulseSignal Heavy() { return {0.5f, 0.45f, 14.0f}; }

    static void Reflect(TypeBuilder<ImpulseSignal>& b) {
        b.Field("duration", &ImpulseSignal::duration)
            .Field("amplitude", &ImpulseSignal::amplitude)
            .Field("frequency", &ImpulseSignal::frequency);
    }
};

class ImpulseSource : public Component {
public:
    static constexpr const char* kTypeName = "ImpulseSource";

    ImpulseSignal signal = ImpulseSignal::Medium();
    float impulseForce = 1.0f;

    static void Reflect(TypeBuilder<ImpulseSource>& b) {
        b.Field("signal", &ImpulseSource::signal).Field("impulseForce", &ImpulseSource::impulseForce);
    }

    void GenerateImpulse() { GenerateImpulse(impulseForce); }
    void GenerateImpulse(float force);
    void GenerateImpulseWithSignal(const ImpulseSignal& shape, float force);
};

// The live impulses, summed by the brain.
class ImpulseManager {
public:
    static void Add(const ImpulseSignal& signal, float force, glm::vec3 direction);
    // Sway at real time `now`; expired impulses are dropped.
    static glm::vec3 Evaluate(double now);
    static int GetActiveCount();
    static void Clear();
};

}  // namespace engine
