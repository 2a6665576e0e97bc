#pragma once
// The advert consent pop-up: its two buttons record the player's answer with the
// advertising service, start the service and close the pop-up. The service keeps the
// answer, so the pop-up does not come back on later starts.
#include "platform/engine/Component.h"

namespace dw {

class GDPR : public engine::Component {
    DW_COMPONENT(GDPR)
public:
    void YesButtonPressed();
    void NoButtonPressed();
    void reflect(engine::Reflection& r) override;

private:
    void Answer(bool consent);
};

}  // namespace dw
