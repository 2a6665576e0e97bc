#pragma once
// Bounds for the window's caches of textures, layouts and fonts: an entry carries the frame
// it was last used in; a cache over its cap lets go of its least recently used entries, and
// each lets go of those unused for a while.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw::app {

/// Keeps the `cap` most recently used entries of `map` (values with a `lastUsed` frame),
/// handing each one dropped to `release` first. Trims to three quarters of the cap, so a
/// cache at its cap is not trimmed again every frame.
template <class Map, class Release>
void keepMostRecent(Map& map, std::size_t cap, Release release) {
    if (map.size() <= cap) return;
    std::vector<typename Map::iterator> entries;
    entries.reserve(map.size());
    for (auto it = map.begin(); it != map.end(); ++it) entries.push_back(it);
    std::size_t drop = map.size() - cap * 3 / 4;
    std::nth_element(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop), entries.end(),
                     [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (std::size_t i = 0; i < drop; ++i) {
        release(entries[i]->second);
        map.erase(entries[i]);
    }
}

/// Lets go of the entries of `map` unused for more than `keep` frames up to frame `now`,
/// handing each one to `release` first.
template <class Map, class Release>
void dropUnusedFor(Map& map, std::uint64_t now, std::uint64_t keep, Release release) {
    for (auto it = map.begin(); it != map.end();) {
        if (now - it->second.lastUsed > keep) {
            release(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dw::app
