#pragma once
// Makes the game's sounds heard: every clip the engine plays becomes a short synthesized
// tone through SDL_mixer, each made once and kept. With sound off, or no sound device on
// the machine, the board is silent and says so once. Sound turned on or off while the game
// runs (the settings panel, the M key) takes effect at once; the device is opened the first
// time sound is on.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

struct Mix_Chunk;

namespace dw::app {

class SoundBoard : public engine::AudioSink {
public:
    /// The same clip played again within this many milliseconds is heard once (a volley of shots).
    static constexpr std::uint64_t kRepeatMilliseconds = 40;

    SoundBoard(bool soundOn, std::ostream& report);
    ~SoundBoard() override;
    SoundBoard(const SoundBoard&) = delete;
    SoundBoard& operator=(const SoundBoard&) = delete;

    void play(std::string_view clip) override;
    /// Off stops what is playing and plays nothing more until on again.
    void setSoundOn(bool on, std::ostream& report);
    bool audible() const { return open_ && on_; }

private:
    bool open(std::ostream& report);
    Mix_Chunk* chunkFor(std::string_view clip);

    bool on_ = false;
    bool tried_ = false;  ///< the device is asked for once
    bool open_ = false;
    bool subsystemStarted_ = false;
    int sampleRate_ = 44100;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::map<std::string, std::uint64_t, std::less<>> lastPlayed_;
};

}  // namespace dw::app
