/*
 * Turns a clip's name into a tone and a tone into 16-bit samples. toneFor gives known names a
 * fixed tune and the others one derived from a hash of the name, so a name sounds the same each
 * time. synthesize then plays the notes one after another, multiplying wave, envelope and volume
 * for each sample.
 */
#include "window/SoundSynth.h"

#include "window/NameHash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dw::app {

namespace {
using Wave = Tone::Wave;
using Note = Tone::Note;

Tone tone(Wave wave, float volume, std::vector<Note> notes) {
    Tone t;
    t.wave = wave;
    t.volume = volume;
    t.notes = std::move(notes);
    return t;
}

/// A short blip whose pitch, glide, length and timbre come from the name.
Tone hashedTone(std::string_view clip) {
    std::uint32_t h = nameHash(clip);
    // 260 to 1159 Hz. Each property takes its remainder from the hash shifted by a different
    // amount, so they vary largely apart.
    float from = 260.0f + static_cast<float>(h % 900u);
    float glide = 0.6f + static_cast<float>((h >> 10) % 90u) / 100.0f;  // 0.6 to 1.5
    float seconds = 0.06f + static_cast<float>((h >> 17) % 15u) / 100.0f;
    constexpr Wave kWaves[] = {Wave::Sine, Wave::Triangle, Wave::Square};
    Wave wave = kWaves[(h >> 24) % 3u];
    // A square wave sounds louder than the others at the same peak, so it gets less volume.
    return tone(wave, wave == Wave::Square ? 0.25f : 0.45f, {{from, from * glide, seconds}});
}

float waveAt(Wave wave, double phase, std::uint32_t& noise) {
    double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * cycle));
        case Wave::Triangle: return static_cast<float>(4 * std::abs(cycle - 0.5) - 1);
        case Wave::Square: return cycle < 0.5 ? 1.0f : -1.0f;
        case Wave::Noise:
            // The state wraps at 32 bits by design and is kept by the caller. Its upper 24 bits,
            // divided by 2 to the 23rd and less 1, lie from -1 to just under 1.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0;
}

/// Rises over the attack, then falls away to silence at the note's end.
float envelope(float elapsed, float length, float attack) {
    float rise = attack > 0 ? std::min(1.0f, elapsed / attack) : 1.0f;
    float left = std::max(0.0f, 1.0f - elapsed / length);
    // Reaches zero at the note's end, so notes join without a click; halfway along it is about
    // 0.35.
    return rise * left * std::sqrt(left);
}
}  // namespace

Tone toneFor(std::string_view clip) {
    if (clip == "merge") return tone(Wave::Triangle, 0.55f, {{440, 660, 0.08f}, {660, 1320, 0.16f}});
    if (clip == "createItem") return tone(Wave::Square, 0.22f, {{520, 780, 0.07f}});
    if (clip == "noResources") return tone(Wave::Square, 0.25f, {{190, 150, 0.26f}});
    if (clip == "noPlaces") return tone(Wave::Triangle, 0.5f, {{240, 240, 0.1f}, {200, 200, 0.14f}});
    if (clip == "win") return tone(Wave::Triangle, 0.5f, {{523, 523, 0.12f}, {659, 659, 0.12f}, {784, 784, 0.12f}, {1047, 1047, 0.3f}});
    if (clip == "lose") return tone(Wave::Square, 0.2f, {{392, 392, 0.18f}, {330, 330, 0.18f}, {262, 220, 0.4f}});
    return hashedTone(clip);
}

std::vector<std::int16_t> synthesize(const Tone& tone, int sampleRate) {
    std::vector<std::int16_t> samples;
    double phase = 0;
    std::uint32_t noise = 12345;
    float rate = static_cast<float>(sampleRate);
    for (const Note& note : tone.notes) {
        auto count = static_cast<int>(note.seconds * rate);
        for (int i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / rate;
            float hz = note.fromHz + (note.toHz - note.fromHz) * (t / note.seconds);
            // Phase is summed, not computed from the time, so it stays continuous through a glide
            // and from note to note. At 44100 samples a second, 441 Hz adds 0.01 of a cycle.
            phase += hz / rate;
            float value = waveAt(tone.wave, phase, noise) * envelope(t, note.seconds, tone.attackSeconds) * tone.volume;
            // Clamped first, as a value beyond the 16-bit range would not convert properly.
            samples.push_back(static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return samples;
}

}  // namespace dw::app
