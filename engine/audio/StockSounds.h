// StockSounds: the synthesised sound set every build carries instead of sound files: short effects
// named by their character (pops, blips, chimes, whooshes, a fail jingle...) and a music loop.
// Game code maps its own sound kinds to these names. Depends on SoundPatch and MusicScore.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/MusicScore.h"
#include "engine/audio/SoundPatch.h"

namespace engine {

// Names of the stock clips, as content files and game code refer to them.
namespace StockSound {
inline constexpr std::string_view kPop = "pop";               // a bubble bursting
inline constexpr std::string_view kBlip = "blip";             // a bright two-note pick-up
inline constexpr std::string_view kChimeUp = "chime_up";      // a rising major arpeggio on bells
inline constexpr std::string_view kBuzzDown = "buzz_down";    // a soft falling minor "bwow"
inline constexpr std::string_view kSparkle = "sparkle";       // a glassy gem chime with shimmer
inline constexpr std::string_view kCoin = "coin";             // a classic two-step coin
inline constexpr std::string_view kWhoosh = "whoosh";         // filtered air rushing past
inline constexpr std::string_view kJump = "jump";             // a springy rise with a whoosh
inline constexpr std::string_view kClick = "click";           // a soft button tick
inline constexpr std::string_view kPowerUp = "power_up";      // a swelling upward sweep
inline constexpr std::string_view kFail = "fail";             // a falling "wah wah wah waah"
inline constexpr std::string_view kTwinkle = "twinkle";       // a quick high sparkle
inline constexpr std::string_view kTock = "tock";             // a small wooden knock
inline constexpr std::string_view kThud = "thud";             // a low dull hit
inline constexpr std::string_view kRise = "rise";             // a rising mechanical sweep
inline constexpr std::string_view kTick = "tick";             // a short rising tick for fills
inline constexpr std::string_view kMusicLoop = "music_loop";  // the background music, loopable
}  // namespace StockSound

// Every stock clip name above, in that order, the music loop last.
std::span<const std::string_view> GetStockClipNames();
// Every stock effect (all names above but the music loop), in the order above.
std::vector<SoundPatch> MakeStockSoundPatches();
// The background music: an eight-bar loop at a relaxed, cheerful tempo.
MusicScore MakeStockMusicScore();

}  // namespace engine
