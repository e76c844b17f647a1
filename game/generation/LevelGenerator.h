// LevelGenerator: copies a level template as a top-level object, tags it with its level number and
// chains it after the previous level in world space (the chain is never reset while the game
// runs). Keeps the copies per level number for lookup and clearing.
// Depends on Generator, DefaultCollector, DoublePointInterval, LevelInfo.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "game/generation/DefaultCollector.h"
#include "game/generation/DoublePointInterval.h"
#include "game/generation/Generator.h"

namespace drapa {

class LevelGenerator;

namespace detail {
class LevelPositioner;
struct LevelPositionerData {
    LevelGenerator* Generator = nullptr;
    engine::GameObject* Object = nullptr;
    std::optional<generation::DoublePointInterval> PreviousGeneratedEntity;
};
}  // namespace detail

class LevelGenerator
    : public generation::Generator<LevelGenerator, generation::DefaultCollector, detail::LevelPositioner,
                                   detail::LevelPositionerData, engine::GameObject*> {
public:
    static constexpr const char* kTypeName = "LevelGenerator";
    using LevelPositioner = detail::LevelPositioner;
    using Data = detail::LevelPositionerData;
    using LevelList = std::vector<engine::Ref<engine::GameObject>>;
    using Generator::Clear;

    std::map<int, LevelList> level_generatedEntity_relations;
    std::optional<generation::DoublePointInterval> lastGeneratedEntity;
    // Where the previous level ended, for when its Ending point is already gone.
    std::optional<glm::vec3> lastEndingPosition;

    engine::GameObject* Generate(engine::GameObject* original) override;
    engine::GameObject* Generate(engine::GameObject* original, int level);

    const LevelList* GetLevels(int level) const;
    const LevelList* GetLevels() const;
    engine::GameObject* GetLevel(int level) const;
    engine::GameObject* GetLevel() const;
    template <class T>
    T* GetLevel(int level) const {
        engine::GameObject* go = GetLevel(level);
        return go ? go->GetComponent<T>() : nullptr;
    }

    void Clear() override;
    void Clear(int level);
    bool ClearFirst(int level);
    bool ClearFirst();
    void Initialize() override;
    void ResetPosition() override;

    static void Reflect(engine::TypeBuilder<LevelGenerator>& b);
};

namespace detail {
class LevelPositioner final : public generation::IPositioner<LevelPositionerData, LevelGenerator> {
public:
    glm::vec3 Place(const LevelPositionerData& data) override;
    void Initialize(LevelGenerator*) override {}
};
}  // namespace detail

}  // namespace drapa
