// AdPolicy: parsing with bounds; every bad field keeps its default and says so once.
#include "platform/host/AdPolicy.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/host/BoundedFile.h"

namespace drapa::host {

namespace {
// Turns a JSON text into an AdPolicy and answers lookups by position name. LoadFile reads the file
// and hands it to Parse, which reads the "default" entry first and then each position on top of it
// through ReadPosition and ReadNumber. Problems are logged, and the value already in place stays.
// The file limit works with ReadFileAtMost, which returns one byte more than the limit for an
// oversized file, so Parse can tell and refuse it.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxPositions = 256;

void ReadNumber(const nlohmann::json& o, const char* key, double lo, double hi, double& out,
                const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return;
    // Written as a negated in-range test, so a NaN is refused as well.
    if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", lo, hi);
        engine::Log::Error("ad policy " + where + ": \"" + key + "\" wants a number from " + range + "; default kept");
        return;
    }
    out = it->get<double>();
}

// p comes in by value holding the fallback values, and only the fields present and valid in o
// replace them.
AdPositionPolicy ReadPosition(const nlohmann::json& o, AdPositionPolicy p, const std::string& where) {
    if (!o.is_object()) {
        engine::Log::Error("ad policy " + where + ": expected an object; defaults kept");
        return p;
    }
    // ReadNumber writes doubles, so the float and int fields go through locals that start at their
    // current values.
    double watch = p.watchSeconds, from = p.fromLevel;
    ReadNumber(o, "fill", 0, 1, p.fill, where);
    ReadNumber(o, "failure", 0, 1, p.failure, where);
    ReadNumber(o, "watch_seconds", 0, 600, watch, where);
    ReadNumber(o, "ecpm", 0, 1e6, p.ecpm, where);
    ReadNumber(o, "from_level", 0, 1e6, from, where);
    p.watchSeconds = float(watch);
    // The fraction is cut off: 3.7 gives level 3. The 1e6 bound keeps the value within int.
    p.fromLevel = int(from);
    for (const auto& [key, value] : o.items()) {
        if (key != "fill" && key != "failure" && key != "watch_seconds" && key != "ecpm" && key != "from_level")
            engine::Log::Warning("ad policy " + where + ": unknown field \"" + key + "\"");
    }
    return p;
}
}  // namespace

// The reference points into this policy, so it must not outlive it or a change to the positions
// map.
const AdPositionPolicy& AdPolicy::For(const std::string& position) const {
    auto it = positions.find(position);
    return it == positions.end() ? defaults : it->second;
}

AdPolicy AdPolicy::Parse(std::string_view jsonText, std::string_view source) {
    AdPolicy policy;
    const std::string src(source);
    if (jsonText.size() > kMaxFileBytes) {
        engine::Log::Error("ad policy " + src + ": larger than 1 MB; default policy");
        return policy;
    }
    // With exceptions off, malformed text gives a discarded value, tested next.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("ad policy " + src + ": not a JSON object; default policy");
        return policy;
    }
    if (auto it = root.find("default"); it != root.end()) policy.defaults = ReadPosition(*it, {}, src + ":default");
    if (auto it = root.find("positions"); it != root.end()) {
        if (!it->is_object()) {
            engine::Log::Error("ad policy " + src + ": \"positions\" wants an object");
        } else {
            for (const auto& [name, value] : it->items()) {
                // Checked before each insert, so exactly 256 positions pass without an error.
                // Items come in key order, so the names sorting last are dropped.
                if (policy.positions.size() >= kMaxPositions) {
                    engine::Log::Error("ad policy " + src + ": more than 256 positions; the rest ignored");
                    break;
                }
                // Starts from the file's own defaults: a position that sets only "fill" takes its
                // ecpm from "default".
                policy.positions[name] = ReadPosition(value, policy.defaults, src + ":" + name);
            }
        }
    }
    return policy;
}

AdPolicy AdPolicy::LoadFile(const std::string& path) {
    const std::optional<std::string> text = ReadFileAtMost(path, kMaxFileBytes);
    if (!text) {
        engine::Log::Error("ad policy " + path + ": cannot be read; default policy");
        return {};
    }
    return Parse(*text, path);
}

AdKind AdPolicy::KindOf(std::string_view position) {
    if (position == "banner") return AdKind::Banner;
    if (position == "mini_video" || position == "load_msg") return AdKind::Native;
    // The size test must come first: on a shorter name size() - 5 wraps around and substr throws.
    // "double_mfzs" ends in the suffix and is Rewarded.
    if (position.size() >= 5 && position.substr(position.size() - 5) == "_mfzs") return AdKind::Rewarded;
    return AdKind::Interstitial;
}

// These names also go into the ad report as its open type, so changing one changes what the game
// receives.
const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Native: return "native";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "video";
    }
    return "unknown";
}

}  // namespace drapa::host
