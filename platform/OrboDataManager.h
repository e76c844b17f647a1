// OrboDataManager: the publisher package's small settings in the preference store: sound and
// vibration switches (1 on, 0 off) and the super-gift count and date. Not called by the game's
// code; a scene may bind its operations to controls. Depends on PreferenceStore.
#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class OrboDataManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboDataManager";
    static constexpr const char* soundKey = "SOUNFKEY";
    static constexpr const char* virbaKey = "VIRBATIONKEY";
    static constexpr const char* superGiftKey = "SuperGift";
    static constexpr const char* superGiftDateKey = "SuperGiftDate";
    static void Reflect(engine::TypeBuilder<OrboDataManager>&) {}

    static OrboDataManager* instance();
    void Awake() override;
    void OnDestroy() override;

    static int GetSoundSetting();
    static void SetSound(int val);
    static int GetVirbaSetting();
    static void SetVirba(int val);
    static int SuperGiftCount();
    static void SetSuperGiftCount(int count);
    static std::string SuperGiftDate();
    static void SetSuperGiftDate(const std::string& date);
    // Today's local date at midnight, as "YYYY-MM-DD 00:00:00".
    static void RefreshSuperGiftDate();
};

}  // namespace drapa
