// TextPopUp: a short rising text ("+1" over a pickup): it shows its text, drifts up, punches its
// scale, fades out and removes itself. Works on a UI text (moved in its rectangle) or a world
// label (moved in its transform). Depends on Behaviour, Text, TextLabel, tweens.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/motion/Ease.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Text.h"

namespace drapa {

class TextPopUp : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TextPopUp";

    struct Settings {
        float UpDistance = 0.5f;
        float PunchScale = 0.5f;
        float Duration = 1.0f;
        engine::Ease fadeEase = engine::Ease::OutQuad;
        engine::Ease moveEase = engine::Ease::OutQuad;

        static void Reflect(engine::TypeBuilder<Settings>& b) {
            b.Field("UpDistance", &Settings::UpDistance)
                .Field("PunchScale", &Settings::PunchScale)
                .Field("Duration", &Settings::Duration)
                .Field("fadeEase", &Settings::fadeEase)
                .Field("moveEase", &Settings::moveEase);
        }
    };

    Settings settings;

    static void Reflect(engine::TypeBuilder<TextPopUp>& b) { b.Field("settings", &TextPopUp::settings); }

    void Show(const std::string& text);
    void Show(const std::string& text, const engine::Color& color);

    // The text shown and its colour now.
    std::string GetText() const;
    engine::Color GetColor() const;
    bool HasTextField() const { return uiText_ || label_; }

    void Awake() override;
    void OnDestroy() override;

private:
    // A copy shown before it came to life has not looked for its text yet.
    void FindTextField();
    void SetColor(const engine::Color& color);

    engine::Ref<engine::ui::Text> uiText_;
    engine::Ref<engine::TextLabel> label_;
};

}  // namespace drapa
