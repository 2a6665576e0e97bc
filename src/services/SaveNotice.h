#pragma once
// Tells the player, once a run, that this game's progress will not be kept: the save folder
// could not be used (another game holds it, or it cannot be written) and the run plays on
// an in-memory save. The notice opens a frame after the main scene's start, so it lies over
// the pop-ups the scene opens as it starts (the consent question, the first lesson).
#include "platform/engine/Component.h"

namespace dw {

class SaveNotice : public engine::Component {
    DW_COMPONENT(SaveNotice)
public:
    engine::Object* notice = nullptr;  ///< the pop-up that says so

    /// Opens the notice; Close hides it (its OK button, and Escape).
    void Show();
    void Close();

    void start() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence showNextFrame();
};

}  // namespace dw
