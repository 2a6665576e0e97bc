// The daily prize calendar: the list of prizes read from its asset, and which day the
// player may claim by the server's clock.
#include "platform/services/DailyPrizes.h"

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.h"
#include "platform/services/ServiceKeys.h"
#include "platform/web/TimeText.h"

namespace dw::services {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;

std::optional<std::int32_t> serverDay(const std::optional<std::string>& serverTime) {
    if (!serverTime) return std::nullopt;
    auto seconds = web::parseTimeText(*serverTime);
    if (!seconds) return std::nullopt;
    std::int64_t day = *seconds / kSecondsPerDay;
    // Division rounds toward zero, so negative times need a step down: -1 second gives 0 and
    // becomes day -1, while -86400 divides evenly and stays -1.
    if (*seconds < 0 && *seconds % kSecondsPerDay != 0) --day;
    return static_cast<std::int32_t>(day);
}
}  // namespace

DailyPrizes::DailyPrizes(std::vector<DailyPrize> prizes) : prizes_(std::move(prizes)) {}

DailyPrizes DailyPrizes::fromFile(const std::filesystem::path& file, std::string* problem) {
    std::vector<DailyPrize> prizes;
    auto fail = [&](const std::string& why) {
        if (problem) *problem = file.string() + ": " + why;
        return DailyPrizes({});
    };
    // The bounded reader of every asset: a directory, device or oversized file is refused.
    auto read = content::detail::readJson(file);
    if (const auto* refused = std::get_if<content::LoadProblem>(&read)) {
        if (problem) *problem = content::describe(*refused);
        return DailyPrizes({});
    }
    const auto& json = std::get<content::detail::JsonDocument>(read).root;
    if (!json.is_array()) return fail("is not a JSON list of prizes");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& entry = json[i];
        if (!entry.is_object() || !entry.value("unit", nlohmann::json()).is_string() ||
            !entry.value("amount", nlohmann::json()).is_number_integer() ||
            !entry.value("picture", nlohmann::json()).is_string())
            return fail("day " + std::to_string(i + 1) + " needs a unit text, a whole amount and a picture");
        const auto amount = entry["amount"].get<std::int64_t>();
        if (amount < 0 || amount > 1'000'000) return fail("day " + std::to_string(i + 1) + " has an amount outside 0 to 1000000");
        prizes.push_back({entry["unit"].get<std::string>(), static_cast<std::int32_t>(amount), entry["picture"].get<std::string>()});
    }
    return DailyPrizes(std::move(prizes));
}

std::optional<DailyPrize> DailyPrizes::prizeOf(std::int32_t day) const {
    if (day < 1 || day > static_cast<std::int32_t>(prizes_.size())) return std::nullopt;
    return prizes_[static_cast<std::size_t>(day - 1)];
}

std::int32_t DailyPrizes::claimedDays(store::GuardedPrefs& store) const {
    const auto count = static_cast<std::int32_t>(prizes_.size());
    // A stored count above the list's length, as after the list was shortened, counts as a full
    // round.
    return std::clamp(keys::dailyPrizeDays.read(store), 0, count);
}

std::optional<std::int32_t> DailyPrizes::availableDay(store::GuardedPrefs& store,
                                                      const std::optional<std::string>& serverTime) const {
    auto today = serverDay(serverTime);
    if (!today || prizes_.empty()) return std::nullopt;
    // Day numbers are stored + 1. A last claim on a day after today was made on a wrong
    // clock: the calendar follows the server's day rather than waiting for that one.
    if (keys::dailyPrizeLastDay.read(store) == *today + 1) return std::nullopt;  // claimed today
    const std::int32_t claimed = claimedDays(store);
    return claimed >= static_cast<std::int32_t>(prizes_.size()) ? 1 : claimed + 1;
}

bool DailyPrizes::claim(store::GuardedPrefs& store, std::int32_t day, const std::optional<std::string>& serverTime) {
    auto available = availableDay(store, serverTime);
    if (!available || *available != day) return false;
    // The day itself becomes the count, so claiming day 1 after a full round sets it back to 1.
    keys::dailyPrizeDays.write(store, day);
    keys::dailyPrizeLastDay.write(store, *serverDay(serverTime) + 1);
    auto listeners = listeners_;  // a listener may unsubscribe while told
    for (auto& [token, listener] : listeners) listener(day);
    return true;
}

int DailyPrizes::subscribe(Listener listener) {
    listeners_[nextToken_] = std::move(listener);
    return nextToken_++;
}

void DailyPrizes::unsubscribe(int token) { listeners_.erase(token); }

}  // namespace dw::services
