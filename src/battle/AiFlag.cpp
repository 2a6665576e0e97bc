/*
 * Draws the opponent's nation, then a name from that nation's list, and shows the matching flag.
 * The number drawn indexes both the name lists and the flags, so the two must keep the same order.
 */
#include "battle/AiFlag.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

void AiFlag::start() { ActivateFlag(); }

const std::vector<std::string>& AiFlag::namesOf(int n) const {
    const std::vector<std::string>* lists[kNations] = {&chinaNames, &germanyNames, &rusNames, &ukrNames,
                                                       &jpnNames, &korNames, &engNames};
    // A number outside 0 to 6 falls back to the first list.
    return *lists[n >= 0 && n < kNations ? n : 0];
}

void AiFlag::ActivateFlag() {
    flag = engine().random().range(0, kNations);
    const std::vector<std::string>& names = namesOf(flag);
    if (textName && !names.empty())
        textName->text = names[static_cast<size_t>(engine().random().range(0, static_cast<int>(names.size())))];
    // Every flag is hidden first, so that drawing again leaves just one showing.
    for (engine::Object* other : flags)
        if (other) other->setActive(false);
    if (engine::Object* shown = flags[static_cast<size_t>(flag)]) shown->setActive(true);
}

void AiFlag::reflect(engine::Reflection& r) {
    r.field("flag", &flag);
    r.field("textName", &textName);
    r.operation("ActivateFlag", [this] { ActivateFlag(); });
}

}  // namespace dw
