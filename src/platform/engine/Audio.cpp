/*
 * Counts each play and passes plays and withdrawals to the engine by clip name.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/Engine.h"

namespace dw::engine {

void AudioSource::play() {
    ++playCount;
    engine().playSound(clip);
}

void AudioSource::withdraw() { engine().withdrawSound(clip); }

}  // namespace dw::engine
