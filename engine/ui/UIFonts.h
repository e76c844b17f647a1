// UIFonts: the fonts UI texts name, loaded once and shared (every label of a screen uses the same
// face, and a face holds its FreeType state). An empty name is the installed CJK font, found
// through fontconfig; a relative path is read from the content folder. Depends on Font and
// Resources.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"

namespace engine::ui::UIFonts {

// Null (logged once per name) when the font cannot be loaded.
std::shared_ptr<const Font> Get(const std::string& name);
void Clear();

}  // namespace engine::ui::UIFonts
