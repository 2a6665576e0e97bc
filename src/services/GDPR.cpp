/*
 * Passes the player's yes or no to the advert service and hides the pop-up.
 */
#include "services/GDPR.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Adverts.h"

namespace dw {

void GDPR::YesButtonPressed() { Answer(true); }
void GDPR::NoButtonPressed() { Answer(false); }

void GDPR::Answer(bool consent) {
    // Consent is set before the service starts. Without a service the pop-up still closes.
    if (services::AdvertService* ads = engine().services().adverts) {
        ads->setConsent(consent);
        ads->initialise();
    }
    object().setActive(false);
}

void GDPR::reflect(engine::Reflection& r) {
    r.operation("YesButtonPressed", [this] { YesButtonPressed(); });
    r.operation("NoButtonPressed", [this] { NoButtonPressed(); });
}

}  // namespace dw
