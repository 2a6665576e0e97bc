/*
 * Keeps a list of picture names for one run and looks it up both ways, level to picture and
 * picture to level. The list starts as the built-in names, and InitResources replaces it whole,
 * with the names read from GameResources.json or, when loading fails, with the built-in ones. A
 * level is the index into that list, so its length also sets the highest level that Item::Init
 * lets a die have.
 */
#include "board/DiePictures.h"

#include <algorithm>
#include <iostream>

#include "core/DieLevels.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"

namespace dw {

using content::LoadProblem;

GameResources GameResources::builtIn() {
    GameResources resources;
    for (int level = 0; level < kDieLevels; ++level) resources.items.push_back("die" + std::to_string(level));
    return resources;
}

// One bad entry rejects the whole file. Skipping it instead would shift the later names down: with
// entry 2 left out, level 2 would show the picture meant for level 3.
std::variant<GameResources, LoadProblem> GameResources::load(const std::filesystem::path& file) {
    auto read = content::detail::readJson(file);
    if (auto* problem = std::get_if<LoadProblem>(&read)) return *problem;
    const auto& root = std::get<content::detail::JsonDocument>(read).root;
    if (!root.is_object() || !root.contains("items") || !root["items"].is_array() || root["items"].empty())
        return content::detail::problemOf(file, "items", "must be a list of picture names");
    GameResources resources;
    for (const auto& item : root["items"]) {
        if (!item.is_string() || item.get<std::string>().empty())
            return content::detail::problemOf(file, "items", "every entry must be a picture name, not " + content::detail::shortJson(item));
        resources.items.push_back(item.get<std::string>());
    }
    return resources;
}

DiePictures& DiePictures::of(engine::Engine& engine) { return engine.runState().get<DiePictures>(); }

GameResources& DiePictures::InitResources(content::TableLibrary* library) {
    auto loaded = GameResources::load((library ? library->assets() : content::assetsDir()) / "GameResources.json");
    if (auto* problem = std::get_if<LoadProblem>(&loaded)) {
        problem->message += "; the built-in die pictures are shown";
        if (library) library->report(*problem);
        else std::cerr << "dicewall: " << content::describe(*problem) << '\n';
        // Assigned afresh, so that names from an earlier successful load do not stay behind.
        gameResources = GameResources::builtIn();
    } else {
        gameResources = std::get<GameResources>(std::move(loaded));
    }
    return gameResources;
}

std::string DiePictures::GetItemVisualById(int itemId) const {
    if (itemId < 0 || itemId > highestLevel()) {
        std::cerr << "dicewall: no die picture for level " << itemId << "\n";
        return {};
    }
    return gameResources.items[static_cast<size_t>(itemId)];
}

// A name listed twice gives its lowest level, since the search stops at the first match.
std::optional<int> DiePictures::levelOfPicture(std::string_view picture) const {
    const auto& items = gameResources.items;
    auto found = std::find(items.begin(), items.end(), picture);
    if (found == items.end()) return std::nullopt;
    return static_cast<int>(found - items.begin());
}

}  // namespace dw
