#pragma once
// Leaves a scene by going back to the loader, which loads the main scene again: the way
// out of a scene whose own content is not in the game yet.
#include "platform/engine/Component.h"

namespace dw {

class BackToLoader : public engine::Component {
    DW_COMPONENT(BackToLoader)
public:
    void Continue();
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw
