// OrboPushItemLimit: veto on enable, release on disable.
#include "platform/OrboPushItemLimit.h"

#include "platform/OrboManager.h"

namespace drapa {

void OrboPushItemLimit::OnEnable() {
    OrboManager::SetPushItem(false);
    OrboManager::AddPushLimit(this);
}

void OrboPushItemLimit::OnDisable() {
    OrboManager::LessAndCheckPush(this);
}

}  // namespace drapa
