// LevelGenerator: copy, tag, chain, keep per level number.
#include "game/generation/LevelGenerator.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelManager.h"
#include "game/generation/DoublePointIntervalComponent.h"

namespace drapa {

using generation::DoublePointInterval;

namespace {
// Turns a template into a tagged, positioned copy and files it under its level number. Initialize
// must run first, because it creates the positioner that Generate needs. The positioner shares
// state with the generator: it reads where the last level ended and stores the new end for the
// next call. Lists grow at the back and ClearFirst removes from the front, so the front entry is
// the oldest copy left.
int CurrentLevel() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->Level() : 1;
}
}  // namespace

void LevelGenerator::Reflect(engine::TypeBuilder<LevelGenerator>& b) {
    b.Base<generation::Generator<LevelGenerator, generation::DefaultCollector, detail::LevelPositioner,
                                 detail::LevelPositionerData, engine::GameObject*>>();
}

engine::GameObject* LevelGenerator::Generate(engine::GameObject* original) {
    return Generate(original, CurrentLevel());
}

engine::GameObject* LevelGenerator::Generate(engine::GameObject* original, int level) {
    if (!original) {
        engine::Log::Error("LevelGenerator: no level template for level " + std::to_string(level));
        return nullptr;
    }
    if (!positioner) {
        engine::Log::Error("LevelGenerator: used before Initialize");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(original, nullptr);
    if (!copy) return nullptr;
    // A template may be inactive, as an editor level is after the manager's Awake, and its clone
    // starts out the same way.
    copy->SetActive(true);
    copy->AddComponent<LevelInfo>()->SetLevel(level);
    // Data takes its own copy of lastGeneratedEntity. Place overwrites the generator's field
    // before it reads the previous interval, so a reference would show the new level as its own
    // predecessor.
    positioner->Place(Data{this, copy, lastGeneratedEntity});
    level_generatedEntity_relations[level].emplace_back(copy);
    if (generation::DefaultCollector* c = collector.Get()) c->Collect(copy);
    return copy;
}

// The pointer leads into the map and dangles once Clear removes that level. After ClearFirst has
// taken the last copy, the result is an empty list, not null.
const LevelGenerator::LevelList* LevelGenerator::GetLevels(int level) const {
    auto it = level_generatedEntity_relations.find(level);
    return it == level_generatedEntity_relations.end() ? nullptr : &it->second;
}

const LevelGenerator::LevelList* LevelGenerator::GetLevels() const {
    return GetLevels(CurrentLevel());
}

engine::GameObject* LevelGenerator::GetLevel(int level) const {
    const LevelList* list = GetLevels(level);
    return list && !list->empty() ? list->front().Get() : nullptr;
}

engine::GameObject* LevelGenerator::GetLevel() const {
    return GetLevel(CurrentLevel());
}

void LevelGenerator::Clear() {
    for (auto& [level, list] : level_generatedEntity_relations)
        for (auto& r : list)
            engine::Destroy(r.Get());
    level_generatedEntity_relations.clear();
}

void LevelGenerator::Clear(int level) {
    auto it = level_generatedEntity_relations.find(level);
    if (it == level_generatedEntity_relations.end()) return;
    for (auto& r : it->second)
        engine::Destroy(r.Get());
    level_generatedEntity_relations.erase(it);
}

bool LevelGenerator::ClearFirst(int level) {
    auto it = level_generatedEntity_relations.find(level);
    if (it == level_generatedEntity_relations.end() || it->second.empty()) return false;
    engine::Destroy(it->second.front().Get());
    // Keeps the emptied list in the map; the empty check above makes a further call return false.
    it->second.erase(it->second.begin());
    return true;
}

bool LevelGenerator::ClearFirst() {
    return ClearFirst(CurrentLevel());
}

void LevelGenerator::Initialize() {
    positioner = std::make_unique<LevelPositioner>();
    Generator::Initialize();
}

void LevelGenerator::ResetPosition() {
    engine::Log::Error("LevelGenerator.ResetPosition is not implemented");
}

namespace detail {

glm::vec3 LevelPositioner::Place(const LevelPositionerData& data) {
    LevelGenerator* g = data.Generator;
    engine::GameObject* object = data.Object;
    const DoublePointInterval interval = generation::IntervalOf(object);
    g->lastGeneratedEntity = interval;
    if (data.PreviousGeneratedEntity) {
        std::optional<glm::vec3> ending = g->lastEndingPosition;
        // A live Ending point wins over the stored position, so a previous level that has moved is
        // still followed.
        if (engine::Transform* e = data.PreviousGeneratedEntity->Ending.Get()) ending = e->position();
        // Puts the new beginning on the old end. If the old end is at z 30 and the vector from
        // beginning to pivot is z 2, the pivot goes to z 32. The first level has no predecessor
        // and stays where it was instantiated.
        if (ending) object->transform()->SetPosition(*ending + interval.VectorFromBeginningToPivot());
    }
    // Must come after the move, or the stored end would be the one from before placement.
    if (engine::Transform* e = interval.Ending.Get()) g->lastEndingPosition = e->position();
    return object->transform()->position();
}

}  // namespace detail

}  // namespace drapa
