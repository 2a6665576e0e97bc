#pragma once
// The data asset "GameResources": the die pictures indexed by die level, and the shared
// access to it that the board and the front end ask which picture shows which level.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/content/LoadProblem.h"

namespace dw {

namespace content {
class TableLibrary;
}

struct GameResources {
    std::vector<std::string> items;  ///< picture id per die level, counted from 0

    /// Reads the asset: an object whose "items" is a non-empty list of picture names.
    static std::variant<GameResources, content::LoadProblem> load(const std::filesystem::path& file);
    /// The pictures the game falls back on: "die0" to "die11".
    static GameResources builtIn();
};

class DiePictures {
public:
    static inline GameResources gameResources = GameResources::builtIn();

    /// Loads <assets>/GameResources.json into gameResources. A missing or broken asset is
    /// reported to the library's problems (standard error without one) and leaves the
    /// built-in pictures, so the board still works.
    static GameResources& InitResources(content::TableLibrary* library);
    /// The picture of a die level; a level outside the list is reported and shows no picture.
    static std::string GetItemVisualById(int itemId);
    /// The highest die level that has a picture.
    static int highestLevel() { return static_cast<int>(gameResources.items.size()) - 1; }
    /// The die level a picture shows; none for a picture that is no die's.
    static std::optional<int> levelOfPicture(std::string_view picture);
};

}  // namespace dw
