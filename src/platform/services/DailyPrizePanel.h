#pragma once
// The calendar's panel: one cell per day showing its picture, amount and state (claimed,
// to claim today, to come), a claim button for the day on offer and a close button. It
// redraws when shown and every second while shown (real time), since a new server day can
// unlock the next prize.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw::engine {
class Button;
class Panel;
class Text;
}  // namespace dw::engine

namespace dw::services {

class DailyPrizePanel : public engine::Component {
    DW_COMPONENT(DailyPrizePanel)
public:
    struct DayCell {
        engine::Panel* background = nullptr;
        engine::Text* state = nullptr;
    };
    std::vector<DayCell> days;  ///< day 1 first
    engine::Button* claimButton = nullptr;
    std::string claimedText = "Claimed", todayText = "Today", comingText = "Locked";
    /// The server time now, or none while it is not known (set by the scene).
    std::function<std::optional<std::string>()> serverTime;

    /// Claims the day on offer, if any.
    void Claim();
    /// Claims `day`; nothing when it is not the one on offer.
    void ClaimDay(std::int32_t day);
    void Close();
    void Refresh();

    void onEnable() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence RefreshLoop();
    std::optional<std::int32_t> offered() const;
};

}  // namespace dw::services
