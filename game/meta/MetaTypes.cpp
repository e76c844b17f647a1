// MetaTypes: registration of the shop and skin components.
#include "game/meta/MetaTypes.h"

#include "engine/core/Reflection.h"
#include "game/meta/ScrollRectSwipe.h"
#include "game/meta/ShopManager.h"
#include "game/meta/ShopSaver.h"
#include "game/meta/ThemeBinder.h"
#include "game/meta/SkinSetter.h"
#include "game/meta/SkinsManager.h"
#include "game/meta/SkinsSerializeManager.h"

namespace drapa {

void RegisterMetaTypes() {
    engine::RegisterType<ShopSaver>();
    engine::RegisterType<SkinsManager>();
    engine::RegisterType<SkinsSerializeManager>();
    engine::RegisterType<SkinSetter>();
    engine::RegisterType<SkinSetterGroupGraphic>();
    engine::RegisterType<SkinColorSetterFogBehaviour>();
    engine::RegisterType<ThemeBinder>();
    engine::RegisterType<ScrollRectSwipe>();
    engine::RegisterType<ShopManager>();
}

}  // namespace drapa
