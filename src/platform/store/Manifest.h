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
    /// Keys whose listed write changes: the new write, or nullopt when the key leaves the list.
    using Changes = std::map<std::string, std::optional<std::uint64_t>, std::less<>>;

    std::uint64_t lastWrite = 0;
    std::map<std::string, std::uint64_t, std::less<>> writes;

    std::vector<unsigned char> seal(const Sealer& sealer) const;
    /// Sealed as it will be once `changes` are made, with `nextWrite` its last write; the
    /// list is not copied, so a commit of a few values costs a few changes, not the list.
    std::vector<unsigned char> sealChanged(const Sealer& sealer, std::uint64_t nextWrite, const Changes& changes) const;
    void apply(std::uint64_t nextWrite, const Changes& changes);
    /// nullopt when the blob is not a manifest this key sealed.
    static std::optional<Manifest> open(const Sealer& sealer, std::span<const unsigned char> blob);
};

}  // namespace dw::store
