/*
 * Passes the field names "gem" and "allGem" to reflectAs for this card.
 */
#include "chests/CardRewardGem.h"

namespace dw {

void CardRewardGem::reflect(engine::Reflection& r) { reflectAs(r, "gem", "allGem"); }

}  // namespace dw
