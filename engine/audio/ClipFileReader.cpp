// ClipFileReader: SDL_LoadWAV plus SDL_AudioCVT for WAV, SDL_mixer's music reader for lengths.
// Depends on SDL2, SDL2_mixer and the log.
#include "engine/audio/ClipFileReader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool HasWavExtension(const std::string& path) {
    // Without this check, size() - 4 would wrap around for shorter paths and substr would throw.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".wav";
}

std::optional<PcmBuffer> ReadWavFile(const std::string& path) {
    SDL_AudioSpec fileFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &fileFormat, &data, &length)) {
        Log::Error("audio: cannot read WAV '" + path + "': " + SDL_GetError());
        return std::nullopt;
    }
    SDL_AudioCVT cvt;
    // A negative result is an error, while 0 means the file already has the target format;
    // cvt.needed tells that case apart below.
    if (SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_S16SYS,
                          kAudioChannels, kAudioSampleRate) < 0) {
        Log::Error("audio: cannot convert WAV '" + path + "': " + SDL_GetError());
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    // SDL converts in place, so the buffer must have room for the largest stage, not just the
    // input. Mono 8-bit input at the target rate, for example, grows from 1 byte to 4 per frame.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("audio: cannot convert WAV '" + path + "': " + SDL_GetError());
        return std::nullopt;
    }
    // len_cvt is filled in by SDL_ConvertAudio, so without a conversion the input length counts.
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    const std::size_t frameBytes = sizeof(std::int16_t) * kAudioChannels;
    PcmBuffer pcm;
    // Dividing first keeps whole frames only: with 4-byte stereo frames, 10 bytes give 2 frames,
    // or 4 samples, and the last 2 bytes are dropped.
    pcm.samples.resize(static_cast<std::size_t>(bytes) / frameBytes * kAudioChannels);
    std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * sizeof(std::int16_t));
    if (pcm.samples.empty()) {
        Log::Error("audio: WAV '" + path + "' holds no samples");
        return std::nullopt;
    }
    return pcm;
}

std::optional<double> ReadFileLength(const std::string& path) {
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        Log::Error("audio: cannot read sound file '" + path + "': " + Mix_GetError());
        return std::nullopt;
    }
    const double length = Mix_MusicDuration(music);
    // Freed before the length is checked, so both outcomes release it. Mix_MusicDuration reports
    // failure as a negative number, which the check below catches together with zero.
    Mix_FreeMusic(music);
    if (length <= 0.0) {
        Log::Error("audio: sound file '" + path + "' has no length");
        return std::nullopt;
    }
    return length;
}

}  // namespace engine
