#pragma once
// A display of the four army levels: each time its object is shown, its texts show the
// current levels of army types 1 to 4 (1 each before the army screen has started).
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Text;
}

class ArmyLevel : public engine::Component {
    DW_COMPONENT(ArmyLevel)
public:
    engine::Text *army1LevelText = nullptr, *army2LevelText = nullptr, *army3LevelText = nullptr,
                 *army4LevelText = nullptr;

    void onEnable() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw
