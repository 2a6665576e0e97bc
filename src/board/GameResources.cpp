/*
 * Fills the shared list of die pictures and looks up a picture by level. InitResources takes the
 * list from readAsset, or from builtIn when that gives nothing. It has to run before the first
 * lookup, because the shared list starts out empty.
 */
#include "board/GameResources.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/content/Assets.h"

namespace dw {

namespace {
constexpr int kBuiltInLevels = 12;

GameResources builtIn() {
    GameResources resources;
    for (int level = 0; level < kBuiltInLevels; ++level) resources.items.push_back("die" + std::to_string(level));
    return resources;
}

// Reports the reason itself and returns nothing on failure, so the caller merely chooses between
// the two lists.
std::optional<GameResources> readAsset(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "dicewall: " << file.string() << ": cannot be read, using the built-in die pictures\n";
        return std::nullopt;
    }
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // test catches.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("items") || !json["items"].is_array() ||
        json["items"].empty()) {
        std::cerr << "dicewall: " << file.string() << ": 'items' must be a list of picture names, using the built-in die pictures\n";
        return std::nullopt;
    }
    GameResources resources;
    for (auto& item : json["items"]) {
        if (!item.is_string()) {
            std::cerr << "dicewall: " << file.string() << ": every entry of 'items' must be a picture name, using the built-in die pictures\n";
            // The partly filled list is dropped, since a gap would move later pictures to the
            // wrong level.
            return std::nullopt;
        }
        resources.items.push_back(item.get<std::string>());
    }
    return resources;
}
}  // namespace

GameResources& Utils::InitResources() {
    auto loaded = readAsset(content::assetsDir() / "GameResources.json");
    gameResources = loaded ? std::move(*loaded) : builtIn();
    return gameResources;
}

std::string Utils::GetItemVisualById(int itemId) {
    // An empty list makes highestLevel() -1, so even level 0 is refused here instead of reading
    // past the end.
    if (itemId < 0 || itemId > highestLevel()) {
        std::cerr << "dicewall: no die picture for level " << itemId << "\n";
        return {};
    }
    return gameResources.items[static_cast<size_t>(itemId)];
}

}  // namespace dw
