// SkinsManager: theme choice by level, the blend routine, and loading themes from content.
#include "game/meta/SkinsManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/JsonRecord.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/meta/BallColors.h"

namespace drapa {

// The content key "skinsTagManager" fills skinsTagManagerFile, a path; the tag list itself is read
// from that path in Awake.
void SkinsManager::Reflect(engine::TypeBuilder<SkinsManager>& b) {
    b.Field("skinFiles", &SkinsManager::skinFiles)
        .Field("skinsTagManager", &SkinsManager::skinsTagManagerFile)
        .Field("lerpTime", &SkinsManager::lerpTime)
        .Field("levelsPerSkin", &SkinsManager::levelsPerSkin);
}

SkinPtr SkinsManager::LoadSkinFile(const std::string& path, const SkinsTagManager* tags) {
    const std::optional<std::string> text = engine::Resources::ReadText(path);
    if (!text) return nullptr;
    auto skin = std::make_shared<Skin>();
    if (!engine::FromJsonOverwrite(*text, *skin, path)) {
        engine::Log::Error("Skin " + path + " could not be read; it is left out");
        return nullptr;
    }
    // A theme file without colours takes its slots from the tag list, so the list must be filled
    // before this call. With null tags the theme stays empty.
    if (skin->Colors.empty() && tags) skin->Initialize(*tags);
    if (skin->name.empty()) skin->name = path;
    return skin;
}

void SkinsManager::Awake() {
    ComponentSingleton<SkinsManager>::Awake();
    InstallBallColors();
    // The tag list is read before the themes because LoadSkinFile hands it to themes that have no
    // colours of their own.
    if (!skinsTagManagerFile.empty())
        if (const std::optional<std::string> text = engine::Resources::ReadText(skinsTagManagerFile))
            engine::FromJsonOverwrite(*text, tagManager_, skinsTagManagerFile);
    // A theme that fails to load takes no place in the list: if the second of three files fails,
    // the third becomes index 1.
    for (const std::string& file : skinFiles)
        if (SkinPtr s = LoadSkinFile(file, &tagManager_)) skins_.push_back(std::move(s));
}

void SkinsManager::Start() {
    // Without themes nothing is subscribed and levelListener_ stays 0, which OnDestroy takes as
    // nothing to remove.
    if (skins_.empty()) return;
    FollowLevel();
    if (LevelManager* lm = LevelManager::Instance()) {
        engine::Ref<SkinsManager> self(this);
        levelListener_ = lm->OnLevelChange().Add([self] {
            if (SkinsManager* m = self.Get()) m->FollowLevel();
        });
    }
}

void SkinsManager::OnDestroy() {
    if (levelListener_)
        if (LevelManager* lm = LevelManager::Instance()) lm->OnLevelChange().Remove(levelListener_);
    levelListener_ = 0;
}

void SkinsManager::FollowLevel() {
    LevelManager* lm = LevelManager::Instance();
    ChangeSkin(GetSkinIndexForLevel(lm ? lm->Level() : 1));
}

void SkinsManager::SetSkins(std::vector<SkinPtr> skins) {
    skins_ = std::move(skins);
    ChangeSkin(0);
}

// Integer division gives each theme a run of levels, and the remainder goes round the list. With
// levelsPerSkin 2 and 3 themes, level 5 gives (4 / 2) % 3 = 2 and level 7 gives (6 / 2) % 3 = 0.
// The early return also keeps both divisors from being zero.
int SkinsManager::GetSkinIndexForLevel(int level) const {
    if (levelsPerSkin == 0 || skins_.empty()) return 0;
    const int count = int(skins_.size());
    const int index = ((level - 1) / levelsPerSkin) % count;
    return index < 0 ? index + count : index;  // a level below 1 still names a theme
}

SkinPtr SkinsManager::GetSkinForLevel(int level) const {
    if (skins_.empty()) return nullptr;
    return skins_[size_t(GetSkinIndexForLevel(level))];
}

void SkinsManager::ChangeSkin(int index) {
    if (skins_.empty()) return;
    const int count = int(skins_.size());
    // The remainder keeps the sign of index in C++, so count is added and the remainder taken
    // again: -1 with 3 themes becomes 2.
    selectedSkinIndex = ((index % count) + count) % count;
    ChangeSkin(skins_[size_t(selectedSkinIndex)], lerpTime);
}

// The old theme is kept before activeSkin_ is replaced, as the blend needs both ends. This
// overload leaves selectedSkinIndex alone, so a later incremental step counts from the last theme
// chosen by index.
void SkinsManager::ChangeSkin(const SkinPtr& skin, float time) {
    SkinPtr previous = activeSkin_;
    activeSkin_ = skin;
    StartSkinLerpProcess(previous, time);
    OnActiveSkinChange.Fire(activeSkin_);
}

void SkinsManager::ChangeSkin(SkinChangeProcessType type) {
    const int count = int(skins_.size());
    if (count == 0) return;
    switch (type) {
        case SkinChangeProcessType::Incremental:
            ChangeSkin((selectedSkinIndex + 1) % count);
            break;
        case SkinChangeProcessType::Random:
            ChangeSkin(engine::Random::Global().Range(0, count));
            break;
        case SkinChangeProcessType::Decremental:
            // Adding count first keeps the sum from going negative: from index 0 of 3 it gives 2.
            ChangeSkin((count + selectedSkinIndex - 1) % count);
            break;
    }
}

void SkinsManager::StartSkinLerpProcess(const SkinPtr& previous, float time) {
    // The first theme has nothing to blend from, so only OnActiveSkinChange reports it and
    // LerpingSkin is left as it was.
    if (!previous || !activeSkin_) return;
    // Two blends at once would both write LerpingSkin, so the running one is stopped first.
    if (lerp_) StopCoroutine(lerp_);
    lerp_ = {};
    if (!gameObject()->activeInHierarchy()) {
        // No routine can run on an inactive manager; the blend ends where it would have.
        LerpingSkin = Skin::Lerp(*previous, *activeSkin_, 1.0f, &tagManager_);
        OnLerpingSkinChange.Fire(LerpingSkin);
        return;
    }
    lerp_ = StartCoroutine(LerpRoutine(previous, time));
}

// previous is taken by value so that the routine's own frame keeps the old theme alive after
// ChangeSkin has returned.
engine::Routine SkinsManager::LerpRoutine(SkinPtr previous, float time) {
    if (time <= 0.0f) {
        LerpingSkin = Skin::Lerp(*previous, *activeSkin_, 1.0f, &tagManager_);
        OnLerpingSkinChange.Fire(LerpingSkin);
        co_return;
    }
    float p = 0.0f;
    while (p < 1.0f) {
        LerpingSkin = Skin::Lerp(*previous, *activeSkin_, p, &tagManager_);
        OnLerpingSkinChange.Fire(LerpingSkin);
        co_await engine::WaitForNextFrame{};
        p += engine::Time::deltaTime() / time;
    }
    // The last frame step can carry p past 1, so the exact end is sent separately. With time 0.5
    // and frames of 0.125 s, listeners get 0, 0.25, 0.5, 0.75 and then 1.
    LerpingSkin = Skin::Lerp(*previous, *activeSkin_, 1.0f, &tagManager_);
    OnLerpingSkinChange.Fire(LerpingSkin);
}

}  // namespace drapa
