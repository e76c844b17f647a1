// WavFileWriter: saves a PcmBuffer as a 16-bit stereo WAV file, so the synthesised sounds can be
// listened to outside the game and loaders can be tested on real files. SDL reads WAV but does not
// write it. Depends on PcmBuffer and the log.
#pragma once

#include <string>

#include "engine/audio/PcmBuffer.h"

namespace engine {

// Logs a line and returns false when the file cannot be written.
bool WriteWavFile(const std::string& path, const PcmBuffer& pcm);

}  // namespace engine
