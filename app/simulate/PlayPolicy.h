#pragma once
// How a simulated player plays: four policies, each a habit of a real player.
//   eager     merges every equal pair at once, buys a die whenever it can, claims the plain rewards
//   saver     merges only to make room, keeps gold back and spends cards and gems on upgrades
//   upgrader  plays like eager and buys every upgrade of the tower and the army it can afford
//   idle      only claims, and buys and merges dice only after a defeat: a lower bound of the
//             strength the game asks for
// Every policy opens its chests and claims its missions; a policy acts through a Turn, which
// presses the game's own buttons and books what each press earned or spent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Guarded.h"
#include "simulate/RunRecord.h"
#include "simulate/SimulatedPlayer.h"

namespace dw::app {

struct UpgradeTrack;

/// One look at the game and what the player does about it.
class Turn {
public:
    Turn(SimulatedPlayer& player, RunRecord& record) : player_(player), record_(record) {}

    SimulatedPlayer& player() { return player_; }
    Wallet wallet();
    // One holding of the wallet, read alone: the checks of a turn ask for one at a time.
    long long gold() const;
    long long gems() const;
    long long energy() const;
    /// Books every change of the holdings since the last settling under `source`.
    void settle(const std::string& source);

    /// Presses the showing button bound to `binding` (of the object `buttonName`, when
    /// several buttons share a binding) and books what it changed under `source`
    /// ("other" when none is given: a press that should change nothing).
    bool press(std::string_view binding, const std::string& source = "", std::string_view buttonName = "");
    bool press(const Binding& binding, const std::string& source = "", std::string_view buttonName = "");
    /// Presses the first showing button of the list; true if one was pressed.
    bool pressAny(const std::vector<std::pair<Binding, std::string>>& bindingsAndSources);

    bool buyDie();
    /// Drags the die of `from` onto the equal die of `to`.
    bool merge(int from, int to);
    /// Every upgrade of the tower and the army that the cards and gems held pay for.
    int buyUpgrades();
    /// A chest from the shop, when the gems left over after upgrades pay for one.
    bool buyChest();
    /// Opens the mission panel and claims every mission reached and every star chest.
    int claimMissions();

    bool defeatedSinceLastTurn = false;  ///< set by the run before each turn

private:
    /// Books what a press changed under `source`; returns whether it was pressed.
    bool booked(bool pressed, const std::string& source);
    int buyTowerUpgrades();
    int buyArmyUpgrades();
    bool upgradeAffordable(const UpgradeTrack& track);
    void closeNotices();

    SimulatedPlayer& player_;
    RunRecord& record_;
    Wallet settled_;
    store::GuardedStoreWatch storesSinceSettled_;  ///< whether a guarded value was written since settled_ was read
};

class PlayPolicy {
public:
    virtual ~PlayPolicy() = default;
    virtual std::string name() const = 0;
    /// Called every turn while the game is in the main scene.
    virtual void play(Turn& turn) = 0;
};

/// The policy of that name, or null for a name not in policyNames().
std::unique_ptr<PlayPolicy> makePolicy(std::string_view name);
std::vector<std::string> policyNames();

/// Claims whatever reward pop-up, mission or notice is showing, the plain claim of each.
/// True when something was pressed.
bool claimShowing(Turn& turn);

}  // namespace dw::app
