// ShopSaver: the saver object and its pause hook.
#include "game/meta/ShopSaver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/meta/Shop.h"

namespace drapa {

// Passes pause, resume and quit on to Shop::SaveProgression. Both hooks check Shop::IsInit first,
// so nothing is saved before the shop has been set up.
ShopSaver* ShopSaver::Create() {
    engine::GameObject* go = engine::GameObject::Create("ShopSaver");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<ShopSaver>();
}

void ShopSaver::OnApplicationPause(bool) {
    if (Shop::IsInit) Shop::SaveProgression();
}

void ShopSaver::OnApplicationQuit() {
    if (Shop::IsInit) Shop::SaveProgression();
}

}  // namespace drapa
