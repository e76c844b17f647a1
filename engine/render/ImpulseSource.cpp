// ImpulseSource: each impulse sways along its own random direction with a quick attack and a
// squared decay, which reads as a hit rather than a vibration.
#include "engine/render/ImpulseSource.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
struct LiveImpulse {
    ImpulseSignal signal;
    float force;
    glm::vec3 direction;
    double start;
};
std::vector<LiveImpulse>& Impulses() {
    static std::vector<LiveImpulse> impulses;
    return impulses;
}
Random& ShakeRandom() {
    static Random random(7);  // its own stream: a shake must not move level generation
    return random;
}
}  // namespace

void ImpulseSource::GenerateImpulse(float force) {
    GenerateImpulseWithSignal(signal, force);
}

void ImpulseSource::GenerateImpulseWithSignal(const ImpulseSignal& shape, float force) {
    ImpulseManager::Add(shape, force, ShakeRandom().OnUnitSphere());
}

void ImpulseManager::Add(const ImpulseSignal& signal, float force, glm::vec3 direction) {
    if (!(signal.duration > 0.0f) || !(std::abs(force) > 0.0f)) return;
    Impulses().push_back({signal, force, direction, Time::realtimeSinceStartup()});
}

glm::vec3 ImpulseManager::Evaluate(double now) {
    auto& list = Impulses();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [now](const LiveImpulse& i) { return now - i.start > i.signal.duration; }),
               list.end());
    glm::vec3 sway{0.0f};
    for (const LiveImpulse& i : list) {
        const float t = static_cast<float>(now - i.start) / i.signal.duration;
        const float attack = std::min(t / 0.1f, 1.0f);
        const float decay = (1.0f - t) * (1.0f - t);
        const float wave = std::sin(static_cast<float>(now - i.start) * i.signal.frequency * 6.2831853f);
        sway += i.direction * (i.signal.amplitude * i.force * attack * decay * wave);
    }
    return sway;
}

int ImpulseManager::GetActiveCount() {
    return static_cast<int>(Impulses().size());
}
void ImpulseManager::Clear() {
    Impulses().clear();
}

}  // namespace engine
