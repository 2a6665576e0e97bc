#pragma once
// The data asset "GameResources": the die pictures indexed by die level, and the shared
// access to it.
#include <string>
#include <vector>

namespace dw {

struct GameResources {
    std::vector<std::string> items;  ///< picture id per die level, counted from 0
};

class Utils {
public:
    static inline GameResources gameResources;

    /// Loads the asset "GameResources" into gameResources. A missing or broken asset is
    /// reported and leaves the built-in pictures, so the board still works.
    static GameResources& InitResources();
    /// The picture of a die level; a level outside the list is reported and shows no picture.
    static std::string GetItemVisualById(int itemId);
    /// The highest die level that has a picture.
    static int highestLevel() { return static_cast<int>(gameResources.items.size()) - 1; }
};

}  // namespace dw
