#pragma once
// The game's sounds, made from code: each clip name gets a short tone. The board's and the
// level's sounds are tuned by hand; any other name gets a tone of its own drawn from a hash
// of the name, so a new sound in a later scene is heard, and told apart, at once.
#include <cstdint>
#include <string_view>
#include <vector>

namespace dw::app {

struct Tone {
    enum class Wave {
        Sine,
        Triangle,
        Square,
        Noise
    };
    /// One note: a glide from `fromHz` to `toHz` over `seconds`, with its own envelope.
    struct Note {
        float fromHz = 440;
        float toHz = 440;
        float seconds = 0.1f;
    };
    Wave wave = Wave::Sine;
    std::vector<Note> notes;
    float volume = 0.5f;  ///< peak, 0 to 1
    float attackSeconds = 0.005f;
};

/// The tone of a clip name; the same name always gives the same tone.
Tone toneFor(std::string_view clip);

/// 16-bit mono samples of a tone at `sampleRate` samples per second.
std::vector<std::int16_t> synthesize(const Tone& tone, int sampleRate);

}  // namespace dw::app
