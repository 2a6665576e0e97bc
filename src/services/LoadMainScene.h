#pragma once
// The loader scene's only job: load the main scene in the background and let the engine
// switch to it when it is ready.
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
