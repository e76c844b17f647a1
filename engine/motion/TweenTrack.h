// TweenTrack: what a tween animates. A track turns eased progress into a value and hands it to the
// caller's setter, so tweens know nothing of objects. Depends on GLM and Ease only.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // Called once when the tween first starts (after its delay): tracks read their start value here, so a
    // tween queued in a sequence starts from wherever the earlier steps left the value.
    virtual void Begin() {}
    virtual void Apply(float progress) = 0;
};

template <class T>
T LerpTweenValue(const T& from, const T& to, float t) {
    if constexpr (std::is_same_v<T, int>) {
        return static_cast<int>(
            std::lround(static_cast<double>(from) + (static_cast<double>(to) - from) * t));
    } else {
        return glm::mix(from, to, t);
    }
}

// A value from start to end. Without an explicit start the getter supplies it when the tween begins.
template <class T>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T to)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
    ValueTrack(T from, T to, std::function<void(T)> setter)
        : setter_(std::move(setter)), from_(from), to_(to), hasFrom_(true) {}

    void Begin() override {
        if (!hasFrom_ && getter_) from_ = getter_();
    }
    void Apply(float progress) override {
        if (setter_) setter_(LerpTweenValue(from_, to_, progress));
    }

    void ChangeValues(T from, T to) {
        from_ = from;
        to_ = to;
        hasFrom_ = true;
    }
    // snapStart: read the start again from the getter on the next start.
    void ChangeEndValue(T to, bool snapStart) {
        to_ = to;
        if (snapStart && getter_) hasFrom_ = false;
    }
    T GetFrom() const { return from_; }
    T GetTo() const { return to_; }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T from_{};
    T to_{};
    bool hasFrom_ = false;
};

// One component of a vector; the other components are read fresh each step so that tweens on different
// axes of the same value combine.
class AxisTrack final : public TweenTrack {
public:
    AxisTrack(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, int axis, float to);
    void Begin() override;
    void Apply(float progress) override;

private:
    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    int axis_;
    float from_ = 0.0f;
    float to_;
};

// Only the alpha of a colour changes; the colour channels are read fresh each step.
class FadeTrack final : public TweenTrack {
public:
    FadeTrack(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float toAlpha);
    void Begin() override;
    void Apply(float progress) override;

private:
    std::function<glm::vec4()> getter_;
    std::function<void(glm::vec4)> setter_;
    float fromAlpha_ = 1.0f;
    float toAlpha_;
};

enum class RotateSpace { World, Local };

// Turns by Euler degrees relative to the rotation at the start; angles beyond 360 keep turning instead
// of taking the short way, which a quaternion blend would.
class RotateTrack final : public TweenTrack {
public:
    RotateTrack(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                glm::vec3 eulerDegrees, RotateSpace space);
    void Begin() override;
    void Apply(float progress) override;

private:
    std::function<glm::quat()> getter_;
    std::function<void(glm::quat)> setter_;
    glm::vec3 eulerDegrees_;
    RotateSpace space_;
    glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Oscillates around the start value with a decaying amplitude and lands exactly on it.
// vibrato: half-swings over the whole tween; elasticity 0..1: how far it swings back past the start.
class PunchTrack final : public TweenTrack {
public:
    PunchTrack(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
               int vibrato, float elasticity);
    void Begin() override;
    void Apply(float progress) override;
    static float EvaluateWave(float progress, int vibrato, float elasticity);

private:
    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    glm::vec3 punch_;
    int vibrato_;
    float elasticity_;
    glm::vec3 start_{0.0f};
};

// Jitters around the start value through random offsets (vibrato per second), each turned from the
// opposite of the last by up to `randomness` degrees; the strength falls to zero when fading out. The
// last offset is zero, so the shake ends at the start.
class ShakeTrack final : public TweenTrack {
public:
    ShakeTrack(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
               glm::vec3 strength, int vibrato, float randomness, bool fadeOut, uint32_t seed);
    void Begin() override;
    void Apply(float progress) override;
    const std::vector<glm::vec3>& GetOffsets() const { return offsets_; }

private:
    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    std::vector<glm::vec3> offsets_;
    glm::vec3 start_{0.0f};
};

}  // namespace engine
