// ClipRegistry: clip names to the clips one AudioServer holds, so content files and components name
// clips ("coin", "music_loop") and the loaded ids stay behind the server. Also renders the stock
// sound set into the server at start-up. Depends on AudioServer.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioServer.h"

namespace engine {

class ClipRegistry {
public:
    // A taken name keeps its first clip (a second registration is a content mistake, logged); an
    // empty name or an invalid clip is refused with a log line too.
    bool Add(std::string name, ClipId clip);
    // Null when the name is unknown; lookups never log, callers decide whether absence is an error.
    ClipId Find(std::string_view name) const;
    // The name a clip was registered under, or empty; saving a clip field writes this.
    std::string_view FindName(ClipId clip) const;
    // Forgets the name; the server still holds the clip.
    bool Remove(std::string_view name);
    std::vector<std::string> GetNames() const;
    std::size_t Count() const { return clips_.size(); }

private:
    std::map<std::string, ClipId, std::less<>> clips_;
};

// Renders every stock effect and the music loop into `server` and registers them under their stock
// names (only their lengths on a server that is not audible). Returns how many were registered; a
// sound that fails to render is logged and skipped.
int LoadStockClips(AudioServer& server, ClipRegistry& registry);

}  // namespace engine
