// DefaultGenerator: makes scene objects from templates and chains them: each copy's Beginning point
// lands on the previous copy's Ending point (the first one on the generator itself). The end of the
// chain is held by reference, so a piece that moves its own Ending (a variant slot) moves where the
// next piece attaches. Depends on Generator, DefaultCollector, DoublePointInterval.
#pragma once

#include <optional>

#include "game/generation/DefaultCollector.h"
#include "game/generation/DoublePointInterval.h"
#include "game/generation/Generator.h"

namespace drapa {

class DefaultGenerator;

namespace detail {
class DefaultPositioner;
struct DefaultPositionerData {
    DefaultGenerator* Generator = nullptr;
    engine::GameObject* Object = nullptr;
    std::optional<generation::DoublePointInterval> PreviousGeneratedEntity;
};
}  // namespace detail

class DefaultGenerator
    : public generation::Generator<DefaultGenerator, generation::DefaultCollector, detail::DefaultPositioner,
                                   detail::DefaultPositionerData, engine::GameObject*> {
public:
    static constexpr const char* kTypeName = "DefaultGenerator";
    using DefaultPositioner = detail::DefaultPositioner;
    using Data = detail::DefaultPositionerData;

    std::optional<generation::DoublePointInterval> lastGeneratedEntity;
    engine::Ref<engine::Transform> _temporaryEndPoint;
    engine::Ref<engine::Transform> _endPoint;
    engine::Ref<engine::Transform> _root;

    engine::Transform* EndPoint();
    engine::Transform* Root() const { return _root.Get(); }

    engine::GameObject* Generate(engine::GameObject* original) override;
    // The number has no further effect; kept for callers that pass one.
    engine::GameObject* Generate(engine::GameObject* original, int entityNumber);
    void Initialize() override;
    void ResetPosition() override;

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<DefaultGenerator>& b);

private:
    // Helper objects this generator made, removed with it so finished levels leave nothing behind.
    engine::Ref<engine::GameObject> ownRoot_;
};

namespace detail {
class DefaultPositioner final : public generation::IPositioner<DefaultPositionerData, DefaultGenerator> {
public:
    glm::vec3 Place(const DefaultPositionerData& data) override;
    void Initialize(DefaultGenerator*) override {}
};
}  // namespace detail

}  // namespace drapa
