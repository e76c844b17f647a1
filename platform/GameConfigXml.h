// GameConfigXml: the packaged "GameConfig.xml": the text of each element directly under "root",
// by element name. A file that is not XML, has no "root" or is too big reads as empty (logged once).
// Depends on pugixml.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace drapa::Orbo {

class GameConfigXml {
public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxEntries = 512;
    static constexpr size_t kMaxValueBytes = 4096;

    static GameConfigXml Parse(std::string_view text, std::string_view source);
    // Empty when absent.
    std::string Get(const std::string& key) const;
    size_t size() const { return values_.size(); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace drapa::Orbo
