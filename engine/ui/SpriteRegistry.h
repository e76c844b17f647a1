// SpriteRegistry: the sprites UI images name in content files ("sprites/coin"), each a texture on
// the render server with a UV rectangle and a size in canvas units. The app registers them once the
// render server exists; headless runs register none and images draw their colour. Depends on
// RenderServer and Image (PNG reading).
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/RenderId.h"

namespace engine {
class RenderServer;
}

namespace engine::ui {

struct SpriteInfo {
    TextureId texture;
    ScreenRect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};  // top-left origin, as the draw list reads it
    glm::vec2 size{0.0f};                       // native size in canvas units
};

namespace SpriteRegistry {
void Register(std::string name, const SpriteInfo& sprite);
const SpriteInfo* Find(std::string_view name);
void Clear();
// Loads "<name>.png" from the content folder onto the server and registers it as `name`; false
// (logged) when the file is missing or not a PNG.
bool LoadFromContent(RenderServer& server, const std::string& name);
}  // namespace SpriteRegistry

}  // namespace engine::ui
