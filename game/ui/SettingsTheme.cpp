// SettingsTheme: theme assets and the images they colour.
#include "game/ui/SettingsTheme.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Resources.h"

namespace drapa {

namespace {
// Turns theme files into image colours. Awake in SettingsColor loads the themes for that
// component, keeps the first, and lets the subclass's Pick choose which of the two colours its
// image gets. These limits bound how many themes are kept and how large one file's text may be.
constexpr size_t kMaxThemes = 16;
constexpr size_t kMaxThemeBytes = 4096;
}  // namespace

std::optional<SettingsThemeData> ParseSettingsTheme(std::string_view json, std::string_view source) {
    const auto fail = [&](const std::string& why) -> std::optional<SettingsThemeData> {
        engine::Log::Warning("SettingsTheme: " + std::string(source) + ": " + why + "; theme skipped");
        return std::nullopt;
    };
    if (json.size() > kMaxThemeBytes) return fail("larger than " + std::to_string(kMaxThemeBytes) + " bytes");
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and so fails the next check.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    SettingsThemeData theme;
    // Pairs each key with the field it fills, so both colours pass the same checks. A theme is all
    // or nothing: if the second colour fails, the first is dropped with it.
    for (auto [key, colour] : {std::pair{"m_MainColor", &theme.m_MainColor},
                               std::pair{"m_SecondaryColor", &theme.m_SecondaryColor}}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return fail(std::string("no colour '") + key + "'");
        const std::optional<engine::Color> c = engine::Color::FromHex(it->get<std::string>());
        if (!c) return fail(std::string("'") + key + "' is not a colour");
        *colour = *c;
    }
    return theme;
}

std::vector<SettingsThemeData> LoadSettingsThemes() {
    std::vector<SettingsThemeData> themes;
    for (const std::string& path : engine::Resources::ListFolder("ThemeData", ".json")) {
        // Counts themes that parsed, not files tried: a broken file uses up no place, and after 16
        // good ones the rest are not read.
        if (themes.size() >= kMaxThemes) break;
        if (const std::optional<std::string> text = engine::Resources::ReadText(path))
            if (std::optional<SettingsThemeData> theme = ParseSettingsTheme(*text, path)) themes.push_back(*theme);
    }
    return themes;
}

void SettingsColor::Awake() {
    m_ThemesData = LoadSettingsThemes();
    if (!m_ThemesData.empty()) m_ThemeData = m_ThemesData.front();
    m_Image = gameObject()->GetComponent<engine::ui::Image>();
    // Without an image or a theme the colour is left as it was.
    if (engine::ui::Image* image = m_Image.Get(); image && m_ThemeData) image->color = Pick(*m_ThemeData);
}

}  // namespace drapa
