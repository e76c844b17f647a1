// UIFonts: cache by name, failures remembered so a missing font is reported once.
#include "engine/ui/UIFonts.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/runtime/Resources.h"

namespace engine::ui::UIFonts {

namespace {
// Resolves font names to shared fonts through one process-wide map. The name picks the source:
// empty for the default, a leading slash for an absolute path, anything else for the content
// folder.
std::map<std::string, std::shared_ptr<const Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Font>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const Font> Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const Font> font;
    if (name.empty()) {
        font = Font::LoadDefault();
    } else if (name.front() == '/') {
        font = Font::Load(name);
    } else if (Resources::Exists(name)) {
        font = Font::Load(Resources::contentRoot() + "/" + name);
    } else {
        Log::Error("UI font '" + name + "' is not in the content folder");
    }
    if (!font) Log::Error("UI texts using font '" + (name.empty() ? "(default)" : name) + "' draw nothing");
    // Null is stored too, so a failed name is not tried again until Clear.
    cache[name] = font;
    return font;
}

void Clear() {
    // Drops only the cache's references; a label's cached font lives on.
    Cache().clear();
}

}  // namespace engine::ui::UIFonts
