// The daily-prize calendar: a list of prizes, one per day (day 1 first), and the player's
// progress through it, kept in the sealed store under keys of its own. The next day's prize
// unlocks at the first midnight (UTC, on the time server's clock) after the last claim (a
// last claim dated after today came from a wrong clock and unlocks today); with no server
// time nothing can be claimed. After the last day the calendar starts again at
// day 1. A claim tells every subscriber the day claimed. Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dw::store {
class GuardedPrefs;
}

namespace dw::services {

struct DailyPrize {
    std::string unit;  ///< what the prize is called ("energy")
    std::int32_t amount = 0;
    std::string picture;  ///< picture id drawn by the window
};

class DailyPrizes {
public:
    using Listener = std::function<void(std::int32_t day)>;

    explicit DailyPrizes(std::vector<DailyPrize> prizes);
    /// The prizes of `file` (a JSON list of {"unit", "amount", "picture"}); a missing or
    /// broken file is told to `problem` and gives an empty calendar.
    static DailyPrizes fromFile(const std::filesystem::path& file, std::string* problem);

    const std::vector<DailyPrize>& prizes() const { return prizes_; }
    /// The prize of day `day` (counted from 1), if the list has one.
    std::optional<DailyPrize> prizeOf(std::int32_t day) const;

    /// Days of the current round claimed so far (0 to the list's length).
    std::int32_t claimedDays(store::GuardedPrefs& store) const;
    /// The day that can be claimed now, given the server time text; none while no server
    /// time is known, the list is empty, or today's prize is already claimed.
    std::optional<std::int32_t> availableDay(store::GuardedPrefs& store, const std::optional<std::string>& serverTime) const;
    /// Claims `day` when it is the available one: stores the progress at once, tells the
    /// subscribers, returns true. Any other day (claimed, to come, outside the list) grants nothing.
    bool claim(store::GuardedPrefs& store, std::int32_t day, const std::optional<std::string>& serverTime);

    int subscribe(Listener listener);
    void unsubscribe(int token);

private:
    std::vector<DailyPrize> prizes_;
    std::map<int, Listener> listeners_;
    int nextToken_ = 1;
};

}  // namespace dw::services
