#pragma once
// The daily prize: the daily-reward button opens the calendar's panel, and every prize the
// calendar pays out is turned into energy (whatever its unit says) and stored at once.
// The component hears the calendar only while it is enabled.
#include <cstdint>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class RewardDaily : public engine::Component {
    DW_COMPONENT(RewardDaily)
public:
    engine::Object* reward = nullptr;  ///< the daily-reward panel, hidden until opened

    void Open();
    /// A claimed day (counted from 1): its prize's amount is added to energy.
    void OnClaimPrizeDailyRewards(std::int32_t day);

    void onEnable() override;
    void onDisable() override;
    void reflect(engine::Reflection& r) override;

private:
    int subscription_ = 0;
};

}  // namespace dw
