// A free treat's button: its uses left, or greyed with the time of the renewal or a reason.
#include "core/AllowanceButton.h"

#include "platform/content/Localisation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

// Runs on enabling and on each update, so the count, the reason and the renewal time follow
// changes made elsewhere.
void AllowanceButton::Refresh() {
    left_ = allowanceLeft(engine(), allowance);
    const std::int32_t left = left_;
    // The reason is asked for only while uses are left, so a used-up treat shows its renewal
    // instead. Testing heldBack first matters, since calling an unset std::function throws.
    const std::string reason = heldBack && left > 0 ? heldBack() : std::string{};
    offered_ = left > 0 && reason.empty();
    if (left <= 0) shown_ = title + separator + usedUpLine();
    else if (!reason.empty()) shown_ = title + separator + reason;
    else shown_ = title + separator + content::withValue(leftFormat, std::to_string(left));
    // The state is already worked out here, so offered() and the reflected fields are right even
    // without a button.
    if (!button) return;
    button->interactable = offered_;
    button->label = shown_;
}

std::string AllowanceButton::usedUpLine() {
    const std::optional<std::int32_t> renewal = cycleSecondsLeft(engine());
    // An unknown renewal time selects the plain text, so the label never shows "--:--".
    return renewal ? content::withValue(nextInFormat, hoursAndMinutes(renewal)) : noneLeft;
}

void AllowanceButton::onEnable() { Refresh(); }
void AllowanceButton::update() { Refresh(); }

void AllowanceButton::reflect(engine::Reflection& r) {
    r.field("left", &left_);
    r.field("offered", &offered_);
    r.field("shown", &shown_);
    r.operation("Refresh", [this] { Refresh(); });
}

}  // namespace dw
