/*
 * Passes the field names "energy" and "allEnergy" to reflectAs for this card.
 */
#include "chests/CardRewardEnergy.h"

namespace dw {

void CardRewardEnergy::reflect(engine::Reflection& r) { reflectAs(r, "energy", "allEnergy"); }

}  // namespace dw
