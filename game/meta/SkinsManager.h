// SkinsManager: the ordered colour themes and the active one. The level number chooses the theme
// (levelsPerSkin levels each, round the list); a change blends from the previous theme over
// lerpTime seconds, raising OnLerpingSkinChange each frame, while OnActiveSkinChange fires once.
// Themes and the tag list are content files (skins/...). Depends on Skin, ComponentSingleton,
// LevelManager (the level number and its change event), Routine.
#pragma once

#include <string>
#include <vector>

#include "core/ComponentSingleton.h"
#include "engine/core/Event.h"
#include "engine/runtime/Routine.h"
#include "game/meta/Skin.h"

namespace drapa {

enum class SkinChangeProcessType { Incremental = 0, Random = 1, Decremental = 2 };

class SkinsManager : public ComponentSingleton<SkinsManager> {
public:
    static constexpr const char* kTypeName = "SkinsManager";

    // Editor data: content paths of the themes, in order, and of the tag list.
    std::vector<std::string> skinFiles;
    std::string skinsTagManagerFile;
    float lerpTime = 0.5f;
    int levelsPerSkin = 1;

    engine::Event<const SkinPtr&> OnActiveSkinChange;
    engine::Event<const SkinPtr&> OnLerpingSkinChange;
    SkinPtr LerpingSkin;
    int selectedSkinIndex = 0;

    static void Reflect(engine::TypeBuilder<SkinsManager>& b);

    const SkinPtr& ActiveSkin() const { return activeSkin_; }
    const std::vector<SkinPtr>& Skins() const { return skins_; }
    // Replaces the list, then shows its first theme.
    void SetSkins(std::vector<SkinPtr> skins);
    const SkinsTagManager& GetSkinsTagManager() const { return tagManager_; }
    void SetSkinsTagManager(SkinsTagManager tags) { tagManager_ = std::move(tags); }
    float LerpTime() const { return lerpTime; }
    int LevelsPerSkin() const { return levelsPerSkin; }
    void SetLevelsPerSkin(int v) { levelsPerSkin = v; }

    int GetSkinIndexForLevel(int level) const;
    // Null with no themes.
    SkinPtr GetSkinForLevel(int level) const;
    void ChangeSkin(int index);
    void ChangeSkin(const SkinPtr& skin) { ChangeSkin(skin, lerpTime); }
    void ChangeSkin(const SkinPtr& skin, float time);
    void ChangeSkin(SkinChangeProcessType type);

    // A theme from content: a Skin record; an empty one gets the tag list's slots. Null (logged)
    // when the file is missing or broken.
    static SkinPtr LoadSkinFile(const std::string& path, const SkinsTagManager* tags);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartSkinLerpProcess(const SkinPtr& previous, float time);
    engine::Routine LerpRoutine(SkinPtr previous, float time);
    void FollowLevel();

    SkinPtr activeSkin_;
    std::vector<SkinPtr> skins_;
    SkinsTagManager tagManager_;
    engine::Coroutine lerp_;
    engine::ListenerId levelListener_ = 0;
};

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::SkinChangeProcessType> {
    static constexpr bool kDefined = true;
    using T = drapa::SkinChangeProcessType;
    static constexpr std::pair<T, const char*> kValues[] = {
        {T::Incremental, "Incremental"}, {T::Random, "Random"}, {T::Decremental, "Decremental"}};
};
