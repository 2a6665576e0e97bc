#include "platform/character/HealthBar.h"

#include <algorithm>

#include "platform/character/Health.h"
#include "platform/engine/Object.h"

namespace dw::character {

void HealthBar::awake() {
    if (!health) health = object().getComponent<Health>();
}

// Gives the filled share of the bar, 3 of 4 health being 0.75. A missing Health reads as empty,
// like a maximum of zero.
float HealthBar::fraction() const {
    if (!health || health->maximumHealth <= 0) return 0;
    float share = static_cast<float>(health->currentHealth) / static_cast<float>(health->maximumHealth);
    return std::clamp(share, 0.0f, 1.0f);
}

}  // namespace dw::character
