#pragma once
// The save's sealed list of its values: every key that holds a sealed value, with the
// number of the save write that last changed it, and the number of the save's last write.
// Written in the same transaction as the values it lists, it tells a row deleted from
// the save, a row added from outside, and an old copy of a row put back.
#include "platform/store/Sealer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dw::store {

struct Manifest {
    std::uint64_t lastWrite = 0;
    std::map<std::string, std::uint64_t, std::less<>> writes;

    std::vector<unsigned char> seal(const Sealer& sealer) const;
    /// nullopt when the blob is not a manifest this key sealed.
    static std::optional<Manifest> open(const Sealer& sealer, std::span<const unsigned char> blob);
};

}  // namespace dw::store
