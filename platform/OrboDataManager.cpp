// OrboDataManager: keys of the preference store.
#include "platform/OrboDataManager.h"

#include <ctime>

#include "core/SingletonRegistry.h"
#include "engine/core/Ref.h"
#include "engine/runtime/PreferenceStore.h"

namespace drapa {

namespace {
// Thin static accessors over the global preference store, so they work without an OrboDataManager
// object; the instance holds no settings of its own. Reads of a missing key return a default, and
// only the gift count is saved explicitly when set.
engine::Ref<OrboDataManager> g_instance;
void ResetInstance() {
    g_instance.Reset();
}
engine::PreferenceStore& Prefs() {
    return engine::PreferenceStore::Global();
}
}  // namespace

OrboDataManager* OrboDataManager::instance() {
    RegisterSingletonReset<OrboDataManager>(&ResetInstance);
    return g_instance.Get();
}

void OrboDataManager::Awake() {
    if (!instance()) g_instance = this;
}

void OrboDataManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance.Reset();
}

int OrboDataManager::GetSoundSetting() {
    // A player who has not chosen yet gets 1, sound on.
    return Prefs().GetInt(soundKey, 1);
}
void OrboDataManager::SetSound(int val) {
    Prefs().SetInt(soundKey, val);
}
int OrboDataManager::GetVirbaSetting() {
    return Prefs().GetInt(virbaKey, 1);
}
void OrboDataManager::SetVirba(int val) {
    Prefs().SetInt(virbaKey, val);
}
int OrboDataManager::SuperGiftCount() {
    return Prefs().GetInt(superGiftKey, 0);
}
void OrboDataManager::SetSuperGiftCount(int count) {
    Prefs().SetInt(superGiftKey, count);
    // Saved at once; the other setters here leave writing out to the store.
    Prefs().Save();
}
std::string OrboDataManager::SuperGiftDate() {
    return Prefs().GetString(superGiftDateKey, "");
}
void OrboDataManager::SetSuperGiftDate(const std::string& date) {
    Prefs().SetString(superGiftDateKey, date);
}

void OrboDataManager::RefreshSuperGiftDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The time is literal text, so calls on the same local day give equal strings. The result has
    // 19 characters plus the terminator and fits the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d 00:00:00", &local);
    SetSuperGiftDate(text);
}

}  // namespace drapa
