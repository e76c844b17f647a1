// SkinsSerializeManager: the keys and the store round trip.
#include "game/meta/SkinsSerializeManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/JsonRecord.h"
#include "engine/runtime/PreferenceStore.h"
#include "game/meta/SkinsManager.h"

namespace drapa {

// Gives "SkinCount" or "DefaultSkinCount". The std::string on both branches is needed because two
// C string pointers cannot be joined with +.
std::string SkinsSerializeManager::CountKey(bool defaultSet) {
    return (defaultSet ? std::string(DEFAULT_KEY) : std::string()) + SKINS_COUNT_KEY;
}

std::string SkinsSerializeManager::SkinKey(int index, bool defaultSet) {
    return (defaultSet ? std::string(DEFAULT_KEY) : std::string()) + SKINS_PREFIX_KEY + " " + std::to_string(index);
}

void SkinsSerializeManager::SaveCurrentSkins() {
    SkinsManager* m = SkinsManager::Instance();
    if (!m) return;
    engine::PreferenceStore& prefs = engine::PreferenceStore::Global();
    const auto& skins = m->Skins();
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i]) prefs.SetString(SkinKey(int(i), false), engine::ToJson(*skins[i]));
    // The count bounds what LoadSet reads. After saving 5 themes and then 3, the texts under "Skin
    // 3" and "Skin 4" stay in the store but are not loaded.
    prefs.SetInt(CountKey(false), int(skins.size()));
    prefs.Save();
}

SkinPtr SkinsSerializeManager::LoadSkin(int index, bool defaultSet) {
    auto skin = std::make_shared<Skin>();
    const std::string text = engine::PreferenceStore::Global().GetString(SkinKey(index, defaultSet));
    if (!text.empty()) engine::FromJsonOverwrite(text, *skin, SkinKey(index, defaultSet));
    // Set after the record is read, so the name follows the index whatever name was stored.
    skin->name = "Skin " + std::to_string(index);
    return skin;
}

void SkinsSerializeManager::ResetSkin(int index) {
    SkinsManager* m = SkinsManager::Instance();
    if (!m || index < 0 || size_t(index) >= m->Skins().size()) return;
    // Skins() gives a const reference, so a copy is edited and handed back. SetSkins then shows
    // the first theme, whichever index was reset.
    std::vector<SkinPtr> skins = m->Skins();
    skins[size_t(index)] = LoadSkin(index, true);
    m->SetSkins(std::move(skins));
}

void SkinsSerializeManager::ResetSkins() {
    LoadSet(true);
    // Only the custom count is cleared, after the default set is in place; the stored custom texts
    // remain under their keys.
    engine::PreferenceStore::Global().SetInt(CountKey(false), 0);
}

void SkinsSerializeManager::LoadSet(bool defaultSet) {
    SkinsManager* m = SkinsManager::Instance();
    if (!m) return;
    const int stored = engine::PreferenceStore::Global().GetInt(CountKey(defaultSet));
    engine::Log::Info("Trying to load " + std::to_string(stored) + " skins");
    // A stored -1 becomes 0 and 1000 becomes 256, so a bad count cannot drive the loop below.
    const int count = std::clamp(stored, 0, kMaxSkins);
    std::vector<SkinPtr> skins;
    for (int i = 0; i < count; ++i)
        skins.push_back(LoadSkin(i, defaultSet));
    m->SetSkins(std::move(skins));
}

}  // namespace drapa
