#pragma once
// The loader scene's only job: load the main scene in the background and let the engine
// switch to it when it is ready; or, at the start of a run whose save keeps a chest not yet
// fully opened, the chest scene, which opens the rest of it and comes back here.
#include "platform/engine/Component.h"

namespace dw {

class LoadMainScene : public engine::Component {
    DW_COMPONENT(LoadMainScene)
public:
    void LoadYourAsyncScene();
    void start() override { LoadYourAsyncScene(); }
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence Loading();
};

}  // namespace dw
