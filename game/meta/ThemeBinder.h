// ThemeBinder: gives objects that other content owns (the road pieces, the main camera, the HUD)
// their colour-theme slots, through the skin setters' tag helpers, without each prefab naming the
// theme. A binding names objects by the end of their path ("Road/Surface") and says which target
// takes which slot; scene objects are bound at the first frame, each generated level's objects
// when it has been generated (their setters then show that level's theme).
// Depends on SkinSetter and LevelManager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/meta/SkinTag.h"

namespace drapa {

enum class ThemeTarget { SpriteColor, GraphicColor, TextOutline, CameraBackground, RendererBaseColor, LightColor };

struct ThemeBinding {
    std::string path;  // the last names of the object's path, "/" between them
    ThemeTarget target = ThemeTarget::SpriteColor;
    SkinTag tag;
    bool inLevels = false;  // look in the generated levels rather than the scene's other objects
    static void Reflect(engine::TypeBuilder<ThemeBinding>& b) {
        b.Field("path", &ThemeBinding::path)
            .Field("target", &ThemeBinding::target)
            .Field("tag", &ThemeBinding::tag)
            .Field("inLevels", &ThemeBinding::inLevels);
    }
};

class ThemeBinder : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ThemeBinder";
    std::vector<ThemeBinding> bindings;
    static void Reflect(engine::TypeBuilder<ThemeBinder>& b) { b.Field("bindings", &ThemeBinder::bindings); }

    // Binds every matching object under `root` (all top-level objects when null).
    void Bind(engine::Transform* root, bool levels);

    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerId generatedListener_ = 0;
};

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::ThemeTarget> {
    static constexpr bool kDefined = true;
    using T = drapa::ThemeTarget;
    static constexpr std::pair<T, const char*> kValues[] = {{T::SpriteColor, "SpriteColor"},
                                                            {T::GraphicColor, "GraphicColor"},
                                                            {T::TextOutline, "TextOutline"},
                                                            {T::CameraBackground, "CameraBackground"},
                                                            {T::RendererBaseColor, "RendererBaseColor"},
                                                            {T::LightColor, "LightColor"}};
};
