/*
 * Each button operation ends in Rate(), which removes the panel first and then passes the stars to
 * `onAnswer`, with 0 for a plain close.
 */
#include "platform/services/ServicePanel.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::services {

void ServicePanel::Close() { Rate(0); }

void ServicePanel::Rate(std::int32_t stars) {
    // A second press before the object is gone stops here, so one answer is given.
    if (object().isDestroyed() || !object().activeSelf()) return;
    object().setActive(false);
    scene().destroy(object());
    if (auto answer = std::move(onAnswer)) answer(stars);
}

void ServicePanel::reflect(engine::Reflection& r) {
    r.operation("Close", [this] { Close(); });
    for (std::int32_t stars = 1; stars <= 5; ++stars)
        r.operation("Rate" + std::to_string(stars), [this, stars] { Rate(stars); });
}

}  // namespace dw::services
