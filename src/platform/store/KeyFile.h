#pragma once
// The installation's sealing key in "<save folder>/save.key": 32 random bytes, readable
// by the player only, made on first start in one atomic step (a kill never leaves half
// a key; a temporary file left by a kill is cleared at a later start). A key file of the
// wrong size is moved aside and replaced.
#include "platform/store/SaveReport.h"
#include "platform/store/SealingKey.h"

#include <filesystem>
#include <optional>

namespace dw::store {

/// The key, or nullopt when none can be read or made (reported).
std::optional<SealingKey> loadOrMakeKeyFile(const std::filesystem::path& dir, SaveReport& report);

}  // namespace dw::store
