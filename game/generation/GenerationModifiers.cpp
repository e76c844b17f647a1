// The small modifiers: endless generation, start and finish objects, count and distance trimming.
#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "game/generation/CollectorModifiers.h"
#include "game/generation/EndlessGenerationManagerModifier.h"
#include "game/generation/ObjectGenerationManagerModifier.h"
#include "game/generation/TargetManager.h"

namespace drapa {

namespace {
// Modifiers that grow or trim a chain. The endless one adds pieces until the end is far enough
// from the tracked target, while the collector ones remove entries from the front by count or by
// distance. Start and finish objects are generated from their own template through the manager,
// the start one triggered by the before-generate event.
engine::Transform* TrackedTarget() {
    TargetManager* tm = engine::FindObjectOfType<TargetManager>() ? TargetManager::Instance() : nullptr;
    return tm ? tm->Target() : nullptr;
}
}  // namespace

void EndlessGenerationManagerModifier::SetDistance(float d) {
    // At 0 the check in Update is met straight away, so no piece is generated.
    _distance = std::clamp(d, 0.0f, _MAX_REASONABLE_DISTANCE);
}

void EndlessGenerationManagerModifier::Update() {
    generation::IGenerationManager* m = generationManager();
    engine::Transform* target = TrackedTarget();
    if (!m || !target) return;
    for (int i = 0; i < kMaxPerFrame; ++i) {
        // Read again on each pass because generating moves it: with _distance 100, an end 70 ahead
        // and straight 20-long pieces, two are added (90, then 110).
        engine::Transform* end = m->EndPoint();
        if (!end || glm::distance(end->position(), target->position()) >= _distance) return;
        m->Generate();
    }
}

void ObjectGenerationManagerModifier::Generate() {
    if (generation::IGenerationManager* m = generationManager())
        _generatedObject = m->Generate(_template.Get());
}

void ObjectGenerationManagerModifier::Clear() {
    if (generation::IGenerationManager* m = generationManager()) m->Clear(_generatedObject.Get());
}

void StartObjectGenerationManagerModifier::Awake() {
    ObjectGenerationManagerModifier::Awake();
    if (!_generateAutomatically) return;
    if (generation::IGenerationManager* m = generationManager()) {
        // The event fires before the piece itself is made, so the start object comes ahead of the
        // first piece.
        listener_ = m->AddOnBeforeGenerate([this] { Generate(); });
        listening_ = true;
    }
}

void StartObjectGenerationManagerModifier::Generate() {
    generation::IGenerationManager* m = generationManager();
    if (_generateAutomatically && listening_) {
        // Unhook before generating: the base call goes through the manager's Generate, which fires
        // the same event again and would otherwise re-enter this method without end.
        listening_ = false;
        if (m) m->RemoveOnBeforeGenerate(listener_);
    }
    ObjectGenerationManagerModifier::Generate();
}

void FinishObjectGenerationManagerModifier::Generate() {
    ObjectGenerationManagerModifier::Generate();
    if (_stopEndlessGeneration)
        if (auto* endless = GetComponent<EndlessGenerationManagerModifier>()) endless->SetEnabled(false);
}

void CountBasedCollectorModifier::Awake() {
    _collector = GetComponent<generation::Collector>();
}

void CountBasedCollectorModifier::Update() {
    generation::Collector* c = _collector.Get();
    if (!c) return;
    // The size is read again after each removal; with a limit of 5 and 7 entries, the first two
    // go.
    while (int(c->Collection().size()) > _maxCount)
        c->ClearFirst();
}

void DistanceBasedCollectorModifier::SetDistance(float d) {
    _distance = std::clamp(d, 0.0f, _MAX_REASONABLE_DISTANCE);
}

void DistanceBasedCollectorModifier::Awake() {
    _collector = GetComponent<generation::Collector>();
}

void DistanceBasedCollectorModifier::Update() {
    generation::Collector* c = _collector.Get();
    engine::Transform* target = TrackedTarget();
    if (!c || !target) return;
    // Works from the front and stops at the first entry within range, so later entries are not
    // examined even if they are farther away.
    while (!c->Collection().empty()) {
        engine::GameObject* first = c->FirstCollectedEntity();
        // An entry destroyed elsewhere is dropped too: it can never come closer.
        if (first && glm::distance(first->transform()->position(), target->position()) <= _distance) return;
        c->ClearFirst();
    }
}

}  // namespace drapa
