// WavFileWriter: the canonical 44-byte RIFF header, then the samples, little-endian.
// Depends on PcmBuffer and the log.
#include "engine/audio/WavFileWriter.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Shifting fixes the byte order as low byte first on any host: 44100 is 0xAC44 and comes out as 44
// AC 00 00.
void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void PutU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

// Appends exactly four characters without a terminator, so tag must hold at least four.
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWavFile(const std::string& path, const PcmBuffer& pcm) {
    // Widened to 64 bits before multiplying, so the product cannot wrap below the limit tested
    // next, even where size_t has 32 bits.
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(pcm.samples.size()) * sizeof(std::int16_t);
    // RIFF sizes are 32-bit and count the 36 header bytes after the first 8.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36u) {
        Log::Error("audio: sound too long for a WAV file: '" + path + "'");
        return false;
    }
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kBlockAlign = kAudioChannels * kBitsPerSample / 8;
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The 36 is 4 bytes for "WAVE", 24 for the format chunk with its header and 8 for the data
    // chunk header.
    PutU32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);  // size of the format chunk
    PutU16(bytes, 1);   // integer PCM
    PutU16(bytes, kAudioChannels);
    PutU32(bytes, kAudioSampleRate);
    PutU32(bytes, kAudioSampleRate * kBlockAlign);
    PutU16(bytes, kBlockAlign);
    PutU16(bytes, kBitsPerSample);
    PutTag(bytes, "data");
    PutU32(bytes, static_cast<std::uint32_t>(dataBytes));
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
    for (std::int16_t s : pcm.samples)
        PutU16(bytes, static_cast<std::uint16_t>(s));

    // Opening truncates an existing file, so it waits until the size check has passed and all
    // bytes are built.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("audio: cannot write WAV '" + path + "'");
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a late write error shows in the test below instead of
    // being lost in the destructor.
    out.flush();
    if (!out) {
        Log::Error("audio: writing WAV '" + path + "' failed");
        return false;
    }
    return true;
}

}  // namespace engine
