// AppOptions: the command line of the drapa executable. Parsing never exits; the caller prints
// the help, the version or the error it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drapa::app {

struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<long> frames;  // run this many frames, then exit 0
    std::string dataDir;         // empty: the platform default
    std::string contentDir;      // empty: found beside the executable or in the source tree
    bool android = false;
    bool offline = false;          // the device reports no internet connection
    bool bot = false;              // a bot plays (headless only)
    std::string botVideos = "random";  // always, never or random: which video offers the bot takes
    bool botUpgrades = true;       // the bot buys the ball upgrade between levels
    std::optional<long> levels;    // stop after this many levels have ended
    std::optional<long> level;     // start at this level number
    std::optional<uint32_t> seed;  // seed of the game's random generator
    std::string screenshot;        // render offscreen and write the last frame here as PNG
    std::string remoteConfig;      // JSON file of configuration record fields, applied at boot
    std::string cohort;            // level-set cohort (classic, harder, ...), applied after remoteConfig
    bool botWorst = false;         // the bot takes the worst gate of every row (content checks)
    // The desktop publisher host.
    std::string ads;               // JSON ad policy (fill, failure, watch time per position)
    std::string channel = "normal";  // answer to the host's "getChannel"
    bool reviewBuild = false;      // OrboChannel.isPingCe
    bool testBuild = false;        // OrboChannel.isTest
    std::string serverConfig;      // JSON of key -> text for the host's server configuration
    bool analyticsStdout = false;  // also print analytics events on stdout
};

struct ParseResult {
    AppOptions options;
    std::string error;  // non-empty: the command line was refused
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace drapa::app
