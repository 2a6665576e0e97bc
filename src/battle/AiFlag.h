#pragma once
// The opponent's identity: when its object starts, a nation from 0 to 6 is drawn, its
// flag shown and a name drawn from that nation's list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Text;
}

class AiFlag : public engine::Component {
    DW_COMPONENT(AiFlag)
public:
    static constexpr int kNations = 7;

    std::int32_t flag = 0;                          ///< the drawn nation
    std::array<engine::Object*, kNations> flags{};  ///< index = nation, all inactive at first
    engine::Text* textName = nullptr;
    std::vector<std::string> chinaNames, germanyNames, rusNames, ukrNames, jpnNames, korNames, engNames;

    void ActivateFlag();
    /// The name list of nation `n` (0 to 6).
    const std::vector<std::string>& namesOf(int n) const;

    void start() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw
