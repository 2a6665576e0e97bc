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
namespace engine {
class Engine;
}

struct GameResources {
    std::vector<std::string> items;  ///< picture id per die level, counted from 0

    /// Reads the asset: an object whose "items" is a non-empty list of picture names.
    static std::variant<GameResources, content::LoadProblem> load(const std::filesystem::path& file);
    /// The pictures the game falls back on: "die0" to "die11".
    static GameResources builtIn();
};

/// The pictures one run of the game shows: the built-in ones until the board loads the asset.
class DiePictures {
public:
    /// The pictures of the run the engine plays, kept in its run state.
    static DiePictures& of(engine::Engine& engine);

    GameResources gameResources = GameResources::builtIn();

    /// Loads <assets>/GameResources.json into gameResources. A missing or broken asset is
    /// reported to the library's problems (standard error without one) and leaves the
    /// built-in pictures, so the board still works.
    GameResources& InitResources(content::TableLibrary* library);
    /// The picture of a die level; a level outside the list is reported and shows no picture.
    std::string GetItemVisualById(int itemId) const;
    /// The highest die level that has a picture.
    int highestLevel() const { return static_cast<int>(gameResources.items.size()) - 1; }
    /// The die level a picture shows; none for a picture that is no die's.
    std::optional<int> levelOfPicture(std::string_view picture) const;
};

}  // namespace dw
