#pragma once
// The level-table component: named tables of real numbers by level, read from one table
// asset of the game. The tables are loaded (and checked) when the component wakes, so a
// broken asset is reported at scene load, never in play.
#include <string>
#include <string_view>

#include "platform/content/LevelTables.h"
#include "platform/engine/Component.h"

namespace dw::content {

class XPComponent : public engine::Component {
    DW_COMPONENT(XPComponent)
public:
    std::string asset;  ///< table asset name, e.g. "tower_damage"

    /// The entry of `table` at `level` (counted from 1), as a real number.
    double GetValue(std::string_view table, int level) const;
    /// The entry truncated toward zero.
    int GetInt(std::string_view table, int level) const;

    /// Uses the given tables instead of the asset (tests, tools).
    void useTables(LevelTables tables);
    const LevelTables& tables() const;

    void awake() override;

private:
    const LevelTables* tables_ = nullptr;
    LevelTables own_;
};

}  // namespace dw::content
