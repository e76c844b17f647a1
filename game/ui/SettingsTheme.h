// SettingsTheme: the settings popup's colours. Theme assets are JSON files in the content folder
// "ThemeData" ({"m_MainColor": "#rrggbbaa", "m_SecondaryColor": "#rrggbbaa"}); the first one found
// colours every image marked main or secondary. A missing or broken theme leaves the authored
// colours (logged once per file). Depends on Resources, Image, Color.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Image.h"

namespace drapa {

struct SettingsThemeData {
    engine::Color m_MainColor = engine::Color::White();
    engine::Color m_SecondaryColor = engine::Color::White();
};

// A theme from an asset's text, or none (logged with `source`) when it is not one.
std::optional<SettingsThemeData> ParseSettingsTheme(std::string_view json, std::string_view source);
// Every readable theme of the "ThemeData" folder, in path order.
std::vector<SettingsThemeData> LoadSettingsThemes();

class SettingsColor : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SettingsColor";

    static void Reflect(engine::TypeBuilder<SettingsColor>&) {}

    const std::optional<SettingsThemeData>& Theme() const { return m_ThemeData; }

    void Awake() override;

protected:
    virtual engine::Color Pick(const SettingsThemeData& theme) const = 0;

private:
    std::vector<SettingsThemeData> m_ThemesData;
    std::optional<SettingsThemeData> m_ThemeData;
    engine::Ref<engine::ui::Image> m_Image;
};

class MainSettingsColor : public SettingsColor {
public:
    static constexpr const char* kTypeName = "MainSettingsColor";
    static void Reflect(engine::TypeBuilder<MainSettingsColor>& b) { b.Base<SettingsColor>(); }

protected:
    engine::Color Pick(const SettingsThemeData& theme) const override { return theme.m_MainColor; }
};

class SecondarySettingsColor : public SettingsColor {
public:
    static constexpr const char* kTypeName = "SecondarySettingsColor";
    static void Reflect(engine::TypeBuilder<SecondarySettingsColor>& b) { b.Base<SettingsColor>(); }

protected:
    engine::Color Pick(const SettingsThemeData& theme) const override { return theme.m_SecondaryColor; }
};

}  // namespace drapa
