// GameConfigXml: pugixml does the parsing; only direct children of "root" are read, so the depth
// of the document never matters to us (pugixml itself parses without recursion).
#include "platform/GameConfigXml.h"

#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace drapa::Orbo {

GameConfigXml GameConfigXml::Parse(std::string_view text, std::string_view source) {
    GameConfigXml config;
    const std::string src(source);
    if (text.size() > kMaxFileBytes) {
        engine::Log::Error(src + ": larger than " + std::to_string(kMaxFileBytes / 1024) + " KB; not read");
        return config;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed) {
        engine::Log::Error(src + ": not XML (" + parsed.description() + " at byte " + std::to_string(parsed.offset) +
                           "); not read");
        return config;
    }
    const pugi::xml_node root = doc.child("root");
    if (!root) {
        engine::Log::Error(src + ": no \"root\" element; not read");
        return config;
    }
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        if (config.values_.size() >= kMaxEntries) {
            engine::Log::Error(src + ": more than " + std::to_string(kMaxEntries) + " entries; the rest ignored");
            break;
        }
        std::string value = node.text().get();
        if (value.size() > kMaxValueBytes) {
            engine::Log::Error(src + ": the value of \"" + std::string(node.name()) + "\" is too long; ignored");
            continue;
        }
        // The first of a repeated name wins, as a lookup by name finds it.
        config.values_.emplace(node.name(), std::move(value));
    }
    return config;
}

std::string GameConfigXml::Get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace drapa::Orbo
