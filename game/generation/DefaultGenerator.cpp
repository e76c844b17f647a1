// DefaultGenerator: copy, place, collect, move the end point, tell the copy.
#include "game/generation/DefaultGenerator.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/generation/DoublePointIntervalComponent.h"

namespace drapa {

using generation::DoublePointInterval;

// Builds a chain of copies under one root. Awake makes the helper objects and Initialize the
// positioner; both must come before Generate, which copies a template, places it, collects it and
// records its Ending. lastGeneratedEntity links one call to the next: Place receives the old
// interval in its data and stores the new one in the generator.
void DefaultGenerator::Reflect(engine::TypeBuilder<DefaultGenerator>& b) {
    b.Base<generation::Generator<DefaultGenerator, generation::DefaultCollector, detail::DefaultPositioner,
                                 detail::DefaultPositionerData, engine::GameObject*>>()
        .Field("_root", &DefaultGenerator::_root);
}

void DefaultGenerator::Awake() {
    Generator::Awake();
    // A wired root is used as it is and never enters ownRoot_, so OnDestroy removes only a root
    // made here.
    if (!_root) {
        engine::GameObject* root = engine::GameObject::Create("[Root] " + gameObject()->name());
        root->transform()->SetPosition(transform()->position());
        _root = root->transform();
        ownRoot_ = root;
    }
    engine::GameObject* end = engine::GameObject::Create("[End Point] " + gameObject()->name());
    _temporaryEndPoint = end->transform();
}

void DefaultGenerator::OnDestroy() {
    // Pieces are cleared by the manager's modifiers; the helpers would otherwise pile up, two per
    // level played.
    if (engine::Transform* t = _temporaryEndPoint.Get()) engine::Destroy(t->gameObject());
    engine::Destroy(ownRoot_.Get());
}

engine::Transform* DefaultGenerator::EndPoint() {
    // The helper takes over when no recorded Ending is alive, as before the first piece or after
    // the last one was destroyed.
    if (engine::Transform* e = _endPoint.Get()) return e;
    _endPoint = _temporaryEndPoint;
    return _endPoint.Get();
}

void DefaultGenerator::Initialize() {
    positioner = std::make_unique<DefaultPositioner>();
    Generator::Initialize();
}

void DefaultGenerator::ResetPosition() {
    // Emptying the interval is what restarts the chain: Place then anchors the next piece at the
    // generator and does not consult the end points.
    lastGeneratedEntity.reset();
    if (engine::Transform* e = _endPoint.Get()) e->SetPosition(glm::vec3(0.0f));
    if (engine::Transform* t = _temporaryEndPoint.Get()) t->SetPosition(glm::vec3(0.0f));
}

engine::GameObject* DefaultGenerator::Generate(engine::GameObject* original, int) {
    return Generate(original);
}

engine::GameObject* DefaultGenerator::Generate(engine::GameObject* original) {
    if (!original) {
        engine::Log::Error("DefaultGenerator on " + gameObject()->name() + ": no template to generate");
        return nullptr;
    }
    if (!positioner) {
        engine::Log::Error("DefaultGenerator on " + gameObject()->name() + ": used before Initialize");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(original, _root.Get());
    if (!copy) return nullptr;
    // The data holds its own copy of lastGeneratedEntity, taken before Place overwrites it. Place
    // sets a new value on every call, which the dereference below relies on.
    positioner->Place(Data{this, copy, lastGeneratedEntity});
    if (generation::DefaultCollector* c = collector.Get()) c->Collect(copy);
    _endPoint = lastGeneratedEntity->Ending;
    // Saves the position while the Ending exists, so the chain can go on from it after the piece
    // is cleared.
    if (engine::Transform* t = _temporaryEndPoint.Get())
        if (engine::Transform* e = _endPoint.Get()) t->SetPosition(e->position());
    // Sent last, so a handler finds the copy placed, collected and already the end of the chain.
    copy->SendMessage("OnGenerate");
    return copy;
}

namespace detail {

glm::vec3 DefaultPositioner::Place(const DefaultPositionerData& data) {
    DefaultGenerator* g = data.Generator;
    engine::GameObject* object = data.Object;
    const DoublePointInterval interval = generation::IntervalOf(object);
    g->lastGeneratedEntity = interval;

    glm::vec3 anchor = g->transform()->position();
    if (data.PreviousGeneratedEntity) {
        DoublePointInterval previous = *data.PreviousGeneratedEntity;
        // A null Pivot means the previous piece is gone; the chain then continues from EndPoint().
        if (!previous.Pivot) previous = DoublePointInterval(g->EndPoint());
        if (engine::Transform* ending = previous.Ending.Get()) anchor = ending->position();
    }
    // The offset puts the Beginning, not the pivot, on the anchor. With the anchor at z 20 and the
    // Beginning 3 behind the pivot, the pivot goes to 23 and the Beginning to 20.
    const glm::vec3 position = anchor + interval.VectorFromBeginningToPivot();
    object->transform()->SetPosition(position);
    return position;
}

}  // namespace detail

}  // namespace drapa
