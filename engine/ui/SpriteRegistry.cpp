// SpriteRegistry: name -> texture table.
#include "engine/ui/SpriteRegistry.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderServer.h"
#include "engine/runtime/Resources.h"

namespace engine::ui {

namespace {
// Keeps sprites in one process-wide map, created on first use and shared by each function here.
// Loading a PNG ends in the same registration that code can call directly, and lookups return
// pointers into the map.
std::map<std::string, SpriteInfo, std::less<>>& Table() {
    static std::map<std::string, SpriteInfo, std::less<>> table;
    return table;
}
}  // namespace

void SpriteRegistry::Register(std::string name, const SpriteInfo& sprite) {
    Table()[std::move(name)] = sprite;
}

// Adding other names leaves the returned pointer valid, as map nodes do not move; registering the
// same name overwrites the value behind it, and Clear ends its life.
const SpriteInfo* SpriteRegistry::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

void SpriteRegistry::Clear() {
    Table().clear();
}

bool SpriteRegistry::LoadFromContent(RenderServer& server, const std::string& name) {
    if (!Resources::Exists(name + ".png")) {
        Log::Error("sprite '" + name + "': no file " + name + ".png in the content folder");
        return false;
    }
    Image image = ReadPng(Resources::contentRoot() + "/" + name + ".png");
    if (image.IsEmpty()) return false;  // ReadPng logged why
    SpriteInfo info;
    info.texture = server.CreateTexture(image);
    if (!info.texture.IsValid()) return false;
    // One pixel counts as one canvas unit: a 64x32 PNG gets size {64, 32}.
    info.size = {float(image.width), float(image.height)};
    Register(name, info);
    return true;
}

}  // namespace engine::ui
