// SnakeIsCloseBehaviour: the proximity sensor.
#include "game/track/SnakeIsCloseBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/DrapaBehaviour.h"
#include "game/track/TrackContext.h"

namespace drapa {

void SnakeIsCloseBehaviour::Reflect(engine::TypeBuilder<SnakeIsCloseBehaviour>& b) {
    b.Field("ObjectsToNotify", &SnakeIsCloseBehaviour::ObjectsToNotify);
}

void SnakeIsCloseBehaviour::Start() {
    StartCoroutine(InitializeAtEndOfFrame());
}

engine::Routine SnakeIsCloseBehaviour::InitializeAtEndOfFrame() {
    // The level's pieces are still being placed during their first frame.
    co_await engine::WaitForEndOfFrame{};
    isInitialized = true;
    thisPercentage = transform()->position().z;
}

void SnakeIsCloseBehaviour::Update() {
    if (!isInitialized || hasNotified) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    if (thisPercentage < double(drapa->transform()->position().z)) {
        hasNotified = true;
        Notify();
    }
}

void SnakeIsCloseBehaviour::Notify() {
    // A copy: a receiver may edit the list or destroy objects in it.
    const std::vector<engine::Ref<engine::GameObject>> targets = ObjectsToNotify;
    for (const auto& ref : targets)
        if (engine::GameObject* go = ref.Get()) go->SendMessage(kNotice);
}

}  // namespace drapa
