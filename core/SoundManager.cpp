// SoundManager: start-up gating, switching and one-shot sound objects.
#include "core/SoundManager.h"

#include <string>

#include "core/FeedbackSwitches.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/PreferenceStore.h"

namespace drapa {

namespace {
// Marks the copies PlaySound makes, so counting them skips anything else under the manager.
constexpr std::string_view kSoundObjectSuffix = " (sound)";
}  // namespace

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& b) {
    b.Field("Sounds", &SoundManager::Sounds)
        .Field("BackgroundMusic", &SoundManager::BackgroundMusic)
        .Field("SoundIsActive", &SoundManager::SoundIsActive);
}

void SoundManager::Start() {
    engine::DontDestroyOnLoad(gameObject());
    StartCoroutine(WaitForConfiguration());
}

engine::Routine SoundManager::WaitForConfiguration() {
    // The condition is tested before the first wait, so a configuration that is already known
    // costs no extra frame.
    while (!FeedbackSwitches::ConfigInitialized())
        co_await engine::WaitForNextFrame{};
    // A player with no stored choice gets the default 1, meaning sound on; a stored value other
    // than 1 means off.
    SwitchSound(FeedbackSwitches::UseSounds() &&
                engine::PreferenceStore::Global().GetInt(SOUND_ACTIVE_KEY, 1) == 1);
}

void SoundManager::SwitchSound(bool v) {
    // With UseSounds off, SwitchSound(true) stores false and deactivates the music. The player's
    // stored preference is not written here.
    if (!FeedbackSwitches::UseSounds()) v = false;
    SoundIsActive = v;
    if (engine::GameObject* music = BackgroundMusic.Get()) music->SetActive(v);
}

void SoundManager::PlaySound(SoundType _type, float customKillTime) {
    if (!FeedbackSwitches::UseSounds() || !SoundIsActive) return;
    // An inactive manager could neither sound the copy nor remove it later.
    if (!gameObject()->activeInHierarchy()) return;
    const SoundPair* pair = nullptr;
    // The first entry of the type wins and later duplicates are ignored, even if the first has no
    // template. A type with no entry is silently skipped, while an entry without a template logs a
    // warning.
    for (const SoundPair& p : Sounds) {
        if (p._type == _type) {
            pair = &p;
            break;
        }
    }
    if (!pair) return;
    engine::GameObject* templ = pair->_soundTemplate.Get();
    if (!templ) {
        engine::Log::Warning(std::string("SoundManager: the sound ") + GetSoundTypeName(_type) +
                             " has no template");
        return;
    }
    engine::GameObject* sound = engine::Instantiate(templ, transform());
    if (!sound) return;
    // The suffix is what CountPlayingSounds looks for: a template named "Jump" gives "Jump
    // (sound)".
    sound->SetName(templ->name() + std::string(kSoundObjectSuffix));
    // The template may be kept inactive, so the copy is activated explicitly.
    sound->SetActive(true);
    // The copy may be destroyed before its time is up, so the callback holds a checked reference;
    // a raw pointer could dangle.
    engine::Ref<engine::GameObject> ref(sound);
    Invoke(
        [ref] {
            if (engine::GameObject* go = ref.Get()) engine::Destroy(go);
        },
        customKillTime);
}

int SoundManager::CountPlayingSounds() const {
    int n = 0;
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        // Counts copies that still exist, audible or not: a 1 s clip with a kill time of 5 s
        // counts for the full 5 s. Destroyed children may still be listed, so they are skipped.
        if (!go->isDestroyed() && go->name().ends_with(kSoundObjectSuffix)) ++n;
    }
    return n;
}

}  // namespace drapa
