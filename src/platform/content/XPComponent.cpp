/*
 * Forwards level lookups to whichever tables the component points at: the library's, picked up in
 * awake, or its own, handed over through useTables.
 */
#include "platform/content/XPComponent.h"

#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"

namespace dw::content {

void XPComponent::awake() {
    // Tables given through useTables before waking stay in force, and a component without an asset
    // name keeps the shared empty set.
    if (tables_ || asset.empty()) return;
    if (TableLibrary* library = engine().services().tables) tables_ = &library->tables(asset, library->requirementsOf(asset));
}

void XPComponent::useTables(LevelTables tables) {
    own_ = std::move(tables);
    tables_ = &own_;
}

const LevelTables& XPComponent::tables() const {
    static const LevelTables none;
    return tables_ ? *tables_ : none;
}

double XPComponent::GetValue(std::string_view table, int level) const { return tables().value(table, level); }

int XPComponent::GetInt(std::string_view table, int level) const { return tables().valueInt(table, level); }

}  // namespace dw::content
