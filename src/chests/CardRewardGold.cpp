/*
 * Passes the field names "gold" and "allGold" to reflectAs for this card.
 */
#include "chests/CardRewardGold.h"

namespace dw {

void CardRewardGold::reflect(engine::Reflection& r) { reflectAs(r, "gold", "allGold"); }

}  // namespace dw
