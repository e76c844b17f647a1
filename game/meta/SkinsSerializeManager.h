// SkinsSerializeManager: debug and editor buttons that store the themes in the preference store
// ("SkinCount", "Skin 0", ...; the default set under the same keys with "Default" in front) and
// load them back. Nothing is stored or loaded on its own. Depends on SkinsManager, PreferenceStore.
#pragma once

#include <string>

#include "core/ComponentSingleton.h"
#include "game/meta/Skin.h"

namespace drapa {

class SkinsSerializeManager : public ComponentSingleton<SkinsSerializeManager> {
public:
    static constexpr const char* kTypeName = "SkinsSerializeManager";
    static constexpr const char* SKINS_PREFIX_KEY = "Skin";
    static constexpr const char* SKINS_COUNT_KEY = "SkinCount";
    static constexpr const char* DEFAULT_KEY = "Default";
    // A count beyond this is a damaged store, not a theme list.
    static constexpr int kMaxSkins = 256;

    static void Reflect(engine::TypeBuilder<SkinsSerializeManager>&) {}

    static std::string CountKey(bool defaultSet);
    static std::string SkinKey(int index, bool defaultSet);

    void SaveCurrentSkins();
    void ResetSkin(int index);
    void ResetSkins();
    void LoadCustomSkins() { LoadSet(false); }
    // One stored theme, named "Skin " + index; a missing key gives an empty theme.
    static SkinPtr LoadSkin(int index, bool defaultSet);

private:
    void LoadSet(bool defaultSet);
};

}  // namespace drapa
