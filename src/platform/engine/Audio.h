#pragma once
// Sound and animation models: each records what it played, and sounds reach the
// engine's audio sink so the window can make them heard.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace dw::engine {

class AudioSource : public Component {
    DW_COMPONENT(AudioSource)
public:
    std::string clip;  ///< the sound's name
    int playCount = 0;
    void play();
    /// Takes back a play of this frame, before it is heard.
    void withdraw();
    void reflect(Reflection& r) override { r.field("playCount", &playCount); }
};

class Animator : public Component {
    DW_COMPONENT(Animator)
public:
    std::vector<std::string> played;  ///< every clip played, in order
    void play(const std::string& clip) { played.push_back(clip); }
};

}  // namespace dw::engine
