// Image: a UI rectangle painted with a sprite or a plain colour, drawn whole (simple) or in part
// (filled): horizontal fills grow from the left or the right edge, radial fills sweep clockwise
// from the top (the countdown rings). Depends on Graphic and SpriteRegistry.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class ImageFillMethod { Horizontal, Radial360 };
// Horizontal fills use Left and Right; radial fills start at Top (the only origin the draw list
// sweeps from).
enum class FillOrigin { Left, Right, Top };

class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";

    std::string sprite;  // empty: plain colour
    ImageType imageType = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool preserveAspect = false;

    static void Reflect(TypeBuilder<Image>& b);

    void Emit(DrawList2D& out, const DrawContext& ctx) override;
    float PreferredSize(int axis) const override;

private:
    bool reportedSprite_ = false;
    bool reportedOrigin_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ImageType> {
    static constexpr bool kDefined = true;
    static constexpr std::pair<engine::ui::ImageType, const char*> kValues[] = {
        {engine::ui::ImageType::Simple, "Simple"}, {engine::ui::ImageType::Filled, "Filled"}};
};
template <>
struct engine::EnumNames<engine::ui::ImageFillMethod> {
    static constexpr bool kDefined = true;
    static constexpr std::pair<engine::ui::ImageFillMethod, const char*> kValues[] = {
        {engine::ui::ImageFillMethod::Horizontal, "Horizontal"},
        {engine::ui::ImageFillMethod::Radial360, "Radial360"}};
};
template <>
struct engine::EnumNames<engine::ui::FillOrigin> {
    static constexpr bool kDefined = true;
    static constexpr std::pair<engine::ui::FillOrigin, const char*> kValues[] = {
        {engine::ui::FillOrigin::Left, "Left"},
        {engine::ui::FillOrigin::Right, "Right"},
        {engine::ui::FillOrigin::Top, "Top"}};
};
