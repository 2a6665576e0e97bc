#pragma once
// The four unit buttons of a fight scene (types 1 to 4): a type is bought when the
// battle energy covers its price, and its button is greyed while it does not.
#include <array>
#include <cstdint>

#include "battle/UnitCosts.h"
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Button;
}
namespace character {
class UnitSpawner;
}

class UnitButtons : public engine::Component {
public:
    character::UnitSpawner *army1 = nullptr, *army2 = nullptr, *army3 = nullptr, *army4 = nullptr;
    std::array<engine::Button*, battle::kUnitTypes> buttons{};  ///< greyed while unaffordable; optional

    /// Buys one unit of `type` (1 to 4) if the energy covers it.
    void SpawnArmy(int type);

    void update() override;
    void reflect(engine::Reflection& r) override;

protected:
    UnitButtons(const std::array<std::int32_t, battle::kUnitTypes>& costs) : costs_(costs) {}
    virtual GuardedInt& energy() const = 0;
    virtual void refresh() = 0;

private:
    character::UnitSpawner* spawnerOf(int type) const;
    const std::array<std::int32_t, battle::kUnitTypes>& costs_;
};

}  // namespace dw
