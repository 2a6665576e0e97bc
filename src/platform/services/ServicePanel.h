#pragma once
// A panel a platform service shows over the game (the leaderboards screen, the rating
// prompt): its buttons close it, a rating button with its number of stars. The game's
// time is left alone; the panel goes when closed.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"

namespace dw::engine {
class Text;
}

namespace dw::services {

class ServicePanel : public engine::Component {
    DW_COMPONENT(ServicePanel)
public:
    std::function<void(std::int32_t stars)> onAnswer;  ///< hears a rating, 0 for "not now"

    void Close();
    void Rate(std::int32_t stars);
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw::services
