#pragma once
// A stable hash of a name (FNV-1a), so a picture or a sound made from a name is the same
// on every run and every machine.
#include <cstdint>
#include <string_view>

namespace dw::app {

inline std::uint32_t nameHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace dw::app
