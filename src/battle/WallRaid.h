#pragma once
#include "platform/engine/Component.h"

namespace dw {

/// The raid's wall: a body walking into it on the enemy or the army layer (13 or 10) is
/// killed; other bodies pass unharmed.
class WallRaid : public engine::Component {
    DW_COMPONENT(WallRaid)
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace dw
