// Image: quads for simple and filled images.
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

// Turns an image into at most one quad. Emit takes the screen rectangle, fits it to the sprite if
// asked, applies the fill, and converts to draw coordinates last, so the fitting and filling work
// in the same space. The two reported flags limit each warning to once per instance, since Emit
// would otherwise repeat it on every call.
void Image::Reflect(TypeBuilder<Image>& b) {
    b.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("preserveAspect", &Image::preserveAspect);
}

float Image::PreferredSize(int axis) const {
    // A negative result means no preference; GetPreferredSize takes a maximum that starts at 0, so
    // it drops out there.
    if (sprite.empty()) return -1.0f;
    const SpriteInfo* info = SpriteRegistry::Find(sprite);
    return info ? info->size[axis] : -1.0f;
}

void Image::Emit(DrawList2D& out, const DrawContext& ctx) {
    Rect r = ctx.rect.GetScreenRect();
    QuadItem quad;
    quad.color = DrawColor();
    if (!sprite.empty()) {
        if (const SpriteInfo* info = SpriteRegistry::Find(sprite)) {
            quad.texture = info->texture;
            quad.uv = info->uv;
            if (preserveAspect && info->size.x > 0.0f && info->size.y > 0.0f) {
                // Fit inside the rectangle, centred, keeping the sprite's proportions.
                const float s = std::min(r.width() / info->size.x, r.height() / info->size.y);
                // The smaller ratio wins, so neither side overflows. A 200 x 100 sprite in a 100 x
                // 100 rectangle gets s = 0.5 and covers 100 x 50 around the centre.
                const glm::vec2 half = info->size * s * 0.5f, c = r.center();
                r = {c - half, c + half};
            }
        } else if (!reportedSprite_) {
            reportedSprite_ = true;
            Log::Warning("Image on '" + transform()->Path() + "': unknown sprite '" + sprite +
                         "', drawing its colour");
        }
    }
    if (r.IsEmpty()) return;
    if (imageType == ImageType::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        if (fillMethod == ImageFillMethod::Horizontal) {
            // Shrink the rectangle and its UVs from the far edge: the draw list's own horizontal
            // fill only grows from the left.
            const float w = r.width() * amount;
            // The UVs shrink by the same fraction as the rectangle, so the picture is cropped and
            // not squeezed. At 0.25 a 200 wide image with u from 0 to 1 draws 50 wide, showing 0
            // to 0.25 from the left or 0.75 to 1 from the right.
            const float uw = (quad.uv.max.x - quad.uv.min.x) * amount;
            if (fillOrigin == FillOrigin::Right) {
                r.min.x = r.max.x - w;
                quad.uv.min.x = quad.uv.max.x - uw;
            } else {
                r.max.x = r.min.x + w;
                quad.uv.max.x = quad.uv.min.x + uw;
            }
        } else {
            if (fillOrigin != FillOrigin::Top && !reportedOrigin_) {
                reportedOrigin_ = true;
                Log::Warning("Image on '" + transform()->Path() + "': radial fills sweep from the top");
            }
            // Radial fills leave the rectangle and UVs whole and hand the fraction to the draw
            // list.
            quad.fill = FillMethod::Radial360;
            quad.fillAmount = amount;
        }
    }
    quad.rect = ToDrawRect(r, ctx.screenHeight);
    out.AddQuad(quad, ctx.alpha);
}

}  // namespace engine::ui
