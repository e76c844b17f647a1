// AdPolicy: how the desktop host serves ads, per position: the fill rate (chance that an ad is
// loaded when the game asks), the failure rate (chance that a shown ad ends in failure), how long it
// plays, its eCPM, and from which level an interstitial position is switched on. Read from a JSON
// file (--ads FILE); the default serves every position at once and succeeds after 2 s:
//   {"default": {"fill": 1, "failure": 0, "watch_seconds": 2},
//    "positions": {"double_mfzs": {"fill": 0.5, "failure": 0.2, "watch_seconds": 15}}}
// Depends on nlohmann-json, engine/core/Log.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace drapa::host {

enum class AdKind { Banner, Native, Interstitial, Rewarded };

struct AdPositionPolicy {
    double fill = 1.0;           // 0..1
    double failure = 0.0;        // 0..1
    float watchSeconds = 2.0f;   // 0..600
    double ecpm = 10.0;          // reported as is
    int fromLevel = 1;           // isAdBeOpenInLevel is true from this level on
};

class AdPolicy {
public:
    AdPositionPolicy defaults;
    std::map<std::string, AdPositionPolicy> positions;

    const AdPositionPolicy& For(const std::string& position) const;

    // Malformed text or fields are logged and leave the defaults; the rest of the file still applies.
    static AdPolicy Parse(std::string_view jsonText, std::string_view source);
    static AdPolicy LoadFile(const std::string& path);

    // The kind of a position from its name, as the publisher's console sets them up.
    static AdKind KindOf(std::string_view position);
};

const char* AdKindName(AdKind kind);

}  // namespace drapa::host
