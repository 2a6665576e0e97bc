/*
 * Plays clips by name through SDL_mixer, from tones synthesized in memory instead of sound files.
 * play drops quick repeats, then chunkFor makes the tone, wraps it as a WAV and keeps the result
 * by name. The device is opened at most once, and on_ and open_ together decide whether play does
 * anything. The board owns the kept chunks and frees them before it closes the device.
 */
#include "window/SoundBoard.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <ostream>
#include <vector>

#include "window/SoundSynth.h"

namespace dw::app {

namespace {
constexpr int kChannels = 16;

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// A mono 16-bit WAV file in memory, which SDL_mixer converts to the device's format.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int sampleRate) {
    // Two bytes for each sample. The RIFF size below leaves out its own first 8 bytes of the 44
    // byte header, hence 36: 100 samples make 200 bytes of data and a RIFF size of 236.
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> wav;
    for (char c : std::string_view("RIFF")) wav.push_back(static_cast<std::uint8_t>(c));
    putLittleEndian(wav, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) wav.push_back(static_cast<std::uint8_t>(c));
    putLittleEndian(wav, 16, 4);  // format block size
    putLittleEndian(wav, 1, 2);   // PCM
    putLittleEndian(wav, 1, 2);   // mono
    putLittleEndian(wav, rate, 4);
    putLittleEndian(wav, rate * 2, 4);  // bytes per second
    putLittleEndian(wav, 2, 2);         // bytes per frame
    putLittleEndian(wav, 16, 2);        // bits per sample
    for (char c : std::string_view("data")) wav.push_back(static_cast<std::uint8_t>(c));
    putLittleEndian(wav, dataBytes, 4);
    for (std::int16_t s : samples) putLittleEndian(wav, static_cast<std::uint16_t>(s), 2);
    return wav;
}
}  // namespace

SoundBoard::SoundBoard(bool soundOn, std::ostream& report) { setSoundOn(soundOn, report); }

void SoundBoard::setSoundOn(bool on, std::ostream& report) {
    on_ = on;
    if (on && !tried_) {
        // Set before the attempt, so a failure is reported once and not on each later switch.
        tried_ = true;
        open_ = open(report);
    }
    if (!on && open_) Mix_HaltChannel(-1);
}

bool SoundBoard::open(std::ostream& report) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report << "dicewall: no sound device (" << SDL_GetError() << "); playing silently\n";
        return false;
    }
    // Noted at once, so the destructor shuts the subsystem down even when a later step here fails.
    subsystemStarted_ = true;
    if (SDL_GetNumAudioDevices(0) == 0) {  // -1 means the driver cannot tell: then try to open one
        report << "dicewall: no sound device found; playing silently\n";
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        report << "dicewall: no sound device (" << Mix_GetError() << "); playing silently\n";
        return false;
    }
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate than the one asked for; the tones are synthesized at the
    // rate in use.
    Mix_QuerySpec(&sampleRate_, &format, &channels);
    Mix_AllocateChannels(kChannels);
    return true;
}

SoundBoard::~SoundBoard() {
    if (open_) {
        // Playback stops before the chunks it reads are freed, and they are freed while the mixer
        // is still open.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundBoard::play(std::string_view clip) {
    if (!audible() || clip.empty()) return;
    std::uint64_t now = SDL_GetTicks64();
    auto last = lastPlayed_.find(clip);
    // Measured from the last play let through: calls at 0, 30 and 50 milliseconds are heard,
    // dropped and heard.
    if (last != lastPlayed_.end() && now - last->second < kRepeatMilliseconds) return;
    if (last == lastPlayed_.end()) lastPlayed_.emplace(std::string(clip), now);
    else last->second = now;
    if (Mix_Chunk* chunk = chunkFor(clip)) Mix_PlayChannel(-1, chunk, 0);  // no free channel: this one goes unheard
}

Mix_Chunk* SoundBoard::chunkFor(std::string_view clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    std::vector<std::uint8_t> wav = wavFile(synthesize(toneFor(clip), sampleRate_), sampleRate_);
    // The WAV is decoded into the chunk's own memory, so wav may go at the end of this function.
    // The 1 makes the mixer close the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    chunks_.emplace(std::string(clip), chunk);  // a failed chunk stays null: tried once, then silent
    return chunk;
}

}  // namespace dw::app
