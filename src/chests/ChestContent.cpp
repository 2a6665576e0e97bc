/*
 * Turns the chest JSON into checked card templates, or into one problem that says where and why it
 * was refused. Text and files both go through fromDocument(), which hands the parsed root to
 * Reader; that descends from chest to slot to card to amount and stops at the first fault. Chest
 * names, slot counts and card kinds come from the fixed tables at the top, which the public
 * lookups share. The built-in chests take the same path and stand in when a file fails.
 */
#include "chests/ChestContent.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "platform/content/JsonDocument.h"

namespace dw {

namespace {
using content::LoadProblem;
using nlohmann::json;

// Position is the chest's number less one, and kSlots follows the same order: SilverChest is
// number 2 and has 4 slots. Reordering one table means reordering the other.
constexpr std::array<std::string_view, ChestContent::kChests> kOpeners{"BossChest", "SilverChest", "EpicChest",
                                                                       "MagicChest"};
constexpr std::array<int, ChestContent::kChests> kSlots{3, 4, 5, 6};

// A card kind and the amounts it may carry. Both are views, so they must point at text that
// outlives the table, as the literals below do.
struct Grant {
    std::string_view name;
    std::vector<std::string_view> amounts;
};
// Built on first use and kept for the whole run, because amountsOf() hands out references into it.
const std::vector<Grant>& grants() {
    static const std::vector<Grant> all{
        {"CardReward", {"builder", "damage", "attackSpeed", "income", "bullet"}},
        {"CardArmy", {"army1", "army2", "army3", "army4"}},
        {"CardRewardGold", {"gold"}},
        {"CardRewardGem", {"gem"}},
        {"CardRewardEnergy", {"energy"}},
    };
    return all;
}

// Each check returns the first problem, or nullopt once its output is filled. The `where` text
// grows on the way down, as in "EpicChest, slot 2, card 1".
class Reader {
public:
    explicit Reader(const std::filesystem::path& source) : source_(source) {}

    std::optional<LoadProblem> content(const json& root, ChestContent& out) const {
        if (!root.is_object()) return problem("", "the chest content must be an object, not " + content::detail::shortJson(root));
        for (auto& [key, value] : root.items()) {
            if (key == "comment") continue;
            auto opener = std::find(kOpeners.begin(), kOpeners.end(), key);
            if (opener == kOpeners.end()) return problem(key, "is not a chest (BossChest, SilverChest, EpicChest, MagicChest)");
            auto index = static_cast<size_t>(opener - kOpeners.begin());
            if (auto p = chest(value, key, kSlots[index], out.chests[index])) return p;
        }
        // An empty entry can only mean an absent key, since chest() accepts no list shorter than 3
        // slots.
        for (size_t i = 0; i < kOpeners.size(); ++i)
            if (out.chests[i].empty()) return problem(std::string(kOpeners[i]), "is missing");
        return std::nullopt;
    }

private:
    LoadProblem problem(const std::string& where, const std::string& message) const {
        return content::detail::problemOf(source_, where, message);
    }

    std::optional<LoadProblem> chest(const json& value, const std::string& name, int slots,
                                     std::vector<std::vector<CardTemplate>>& out) const {
        if (!value.is_array() || value.size() != static_cast<size_t>(slots))
            return problem(name, "must be a list of " + std::to_string(slots) + " slots, one list of cards each");
        for (size_t i = 0; i < value.size(); ++i) {
            std::vector<CardTemplate> cards;
            // Positions in messages count from 1, while the JSON index counts from 0.
            if (auto p = slot(value[i], name + ", slot " + std::to_string(i + 1), cards)) return p;
            out.push_back(std::move(cards));
        }
        return std::nullopt;
    }

    std::optional<LoadProblem> slot(const json& value, const std::string& where, std::vector<CardTemplate>& out) const {
        if (!value.is_array()) return problem(where, "must be a list of cards");
        if (value.empty()) return problem(where, "the list of cards is empty: a slot needs at least one card");
        if (value.size() > ChestContent::kMostCardsInSlot)
            return problem(where, "holds more than " + std::to_string(ChestContent::kMostCardsInSlot) + " cards");
        for (size_t i = 0; i < value.size(); ++i) {
            CardTemplate card;
            // The local `card` hides the method of that name, hence `this->`.
            if (auto p = this->card(value[i], where + ", card " + std::to_string(i + 1), card)) return p;
            out.push_back(std::move(card));
        }
        return std::nullopt;
    }

    std::optional<LoadProblem> card(const json& value, const std::string& where, CardTemplate& out) const {
        if (!value.is_object()) return problem(where, "must be an object with its grant, picture and amounts");
        auto grant = value.find("grant");
        if (grant == value.end() || !grant->is_string()) return problem(where, "needs a \"grant\": the card's kind");
        out.grant = grant->get<std::string>();
        // Each known kind has at least one amount, so an empty list can stand for an unknown kind.
        const auto& fields = ChestContent::amountsOf(out.grant);
        if (fields.empty()) return problem(where, "unknown card kind '" + out.grant + "'");
        auto picture = value.find("picture");
        if (picture == value.end() || !picture->is_string() || picture->get<std::string>().empty())
            return problem(where, "needs a \"picture\"");
        out.picture = picture->get<std::string>();
        // Unknown members are refused before any amount is read, so a misspelt amount is reported
        // instead of silently granting nothing.
        for (auto& [key, member] : value.items()) {
            if (key == "grant" || key == "picture") continue;
            if (std::find(fields.begin(), fields.end(), key) == fields.end())
                return problem(where, "'" + key + "' is not an amount of " + out.grant);
        }
        // Walks the kind's own list, so the amounts come out in table order whatever the order in
        // the file. An absent amount counts as 0, and zeros are not kept: a gold card with "gold":
        // 0 ends with no amounts and is refused below.
        for (std::string_view field : fields) {
            auto member = value.find(std::string(field));
            if (member == value.end()) continue;
            std::int32_t amount = 0;
            if (auto p = this->amount(*member, where + ", amount '" + std::string(field) + "'", amount)) return p;
            if (amount > 0) out.amounts.emplace_back(field, amount);
        }
        if (out.amounts.empty()) return problem(where, "grants nothing: every amount is 0");
        return std::nullopt;
    }

    std::optional<LoadProblem> amount(const json& value, const std::string& where, std::int32_t& out) const {
        // Goes by the JSON type, so 5.0 is refused although its value is whole.
        if (!value.is_number_integer()) return problem(where, "must be a whole number, not " + content::detail::shortJson(value));
        // The sign is tested before the unsigned comparison below, where -1 would turn into a huge
        // number and be reported as too large.
        if (value.is_number_integer() && !value.is_number_unsigned() && value.get<long long>() < 0)
            return problem(where, "is negative (" + content::detail::shortJson(value) + "): a card only gives");
        if (value.get<unsigned long long>() > static_cast<unsigned long long>(ChestContent::kLargestAmount))
            return problem(where, "is larger than " + std::to_string(ChestContent::kLargestAmount));
        out = static_cast<std::int32_t>(value.get<long long>());
        return std::nullopt;
    }

    std::filesystem::path source_;
};

std::variant<ChestContent, LoadProblem> fromDocument(const std::variant<content::detail::JsonDocument, LoadProblem>& read,
                                                     const std::filesystem::path& source) {
    if (auto* p = std::get_if<LoadProblem>(&read)) return *p;
    const auto& document = std::get<content::detail::JsonDocument>(read);
    // The parsed object holds one value per key, so a chest given twice shows only in the
    // separately kept list of top-level keys.
    if (auto twice = content::detail::firstDuplicate(document.topLevelKeys))
        return content::detail::problemOf(source, *twice, "is given twice");
    ChestContent chests;
    if (auto p = Reader(source).content(document.root, chests)) return *p;
    return chests;
}

// Joins the parts as "file: place: message", leaving the place out for problems that concern the
// whole document.
std::string whereAndWhy(const LoadProblem& problem) {
    return problem.table.empty() ? problem.file + ": " + problem.message
                                 : problem.file + ": " + problem.table + ": " + problem.message;
}
}  // namespace

// Numbers run from 1 to kChests; anything else, 0 included, gives an empty name here and 0 slots
// in slotsOf().
std::string_view ChestContent::openerOf(int number) {
    return number >= 1 && number <= kChests ? kOpeners[static_cast<size_t>(number - 1)] : std::string_view{};
}

int ChestContent::slotsOf(int number) { return number >= 1 && number <= kChests ? kSlots[static_cast<size_t>(number - 1)] : 0; }

const std::vector<std::string_view>& ChestContent::amountsOf(std::string_view grant) {
    // Static, so that the reference returned for an unknown kind stays valid after the call.
    static const std::vector<std::string_view> none;
    for (const Grant& g : grants())
        if (g.name == grant) return g.amounts;
    return none;
}

std::variant<ChestContent, LoadProblem> ChestContent::parse(std::string_view json, const std::filesystem::path& source) {
    return fromDocument(content::detail::parseJson(json, source), source);
}

std::variant<ChestContent, LoadProblem> ChestContent::load(const std::filesystem::path& file) {
    return fromDocument(content::detail::readJson(file), file);
}

const ChestContent& ChestContent::builtIn() {
    // Parsed once, on the first call; later calls return the same object. If parsing fails, the
    // reason goes to stderr and the chests stay without slots.
    static const ChestContent copy = [] {
        auto parsed = parse(builtInChestsJson(), "built-in chests");
        if (auto* content = std::get_if<ChestContent>(&parsed)) return *content;
        // Only a build from a broken assets/chests.json gets here; the tests refuse one.
        std::cerr << "dicewall: " << whereAndWhy(std::get<LoadProblem>(parsed)) << "\n";
        return ChestContent{};
    }();
    return copy;
}

LoadedChests loadChestsOrBuiltIn(const std::filesystem::path& file) {
    auto loaded = ChestContent::load(file);
    // An empty second member tells the caller that the file itself was used; otherwise it carries
    // the reason for falling back.
    if (auto* content = std::get_if<ChestContent>(&loaded)) return {std::move(*content), ""};
    return {ChestContent::builtIn(), whereAndWhy(std::get<LoadProblem>(loaded)) + " (playing the built-in chests)"};
}

}  // namespace dw
