#pragma once
// The control of a free treat with an allowance: the button shows the uses left ("Claim x5
// (2 left)") and is pressable while one is; used up, it is greyed and shows when the mission
// cycle renews it ("next in 05:12", or "none left today" while the server time is unknown).
// A treat offered only at times (the energy top-up while energy is short) is also greyed,
// with its own reason, while its time has not come.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Allowances.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Button;
}

class AllowanceButton : public engine::Component {
    DW_COMPONENT(AllowanceButton)
public:
    Allowance allowance = Allowance::ClaimX5;
    engine::Button* button = nullptr;
    std::string title;            ///< "Claim x5"
    std::string leftFormat;       ///< "({} left)"
    std::string separator = " ";  ///< between the title and what follows it: a space, or a new line on a small button
    std::string nextInFormat;     ///< "next in {}"
    std::string noneLeft;         ///< used up while the server time, and so the renewal's, is unknown
    /// Why the treat is not offered now though uses are left; empty: offered. Unset: always offered.
    std::function<std::string()> heldBack;

    /// The label as it stands now; sets whether the button can be pressed.
    void Refresh();
    bool offered() const { return offered_; }

    void onEnable() override;
    void update() override;
    void reflect(engine::Reflection& r) override;

private:
    std::string usedUpLine();
    std::int32_t left_ = 0;
    bool offered_ = false;
    std::string shown_;
};

}  // namespace dw
