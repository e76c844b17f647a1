// ClipFileReader: reads sound files into the engine's PCM format without a sound device, so the null
// server knows clip lengths too. WAV is decoded through SDL; OGG (and the other formats SDL_mixer
// reads) only yields a length here, the mixer server decodes those itself.
// Depends on PcmBuffer, SDL2 and SDL2_mixer.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/PcmBuffer.h"

namespace engine {

// Any WAV SDL reads, converted to 16-bit stereo 44.1 kHz. Logs and returns nothing on failure.
std::optional<PcmBuffer> ReadWavFile(const std::string& path);
// Length in seconds of a file SDL_mixer can stream (OGG, WAV...), without opening the device.
std::optional<double> ReadFileLength(const std::string& path);
bool HasWavExtension(const std::string& path);

}  // namespace engine
