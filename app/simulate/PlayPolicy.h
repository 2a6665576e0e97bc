#pragma once
// How a simulated player plays: seven policies, each a habit of a real player.
//   eager     merges every equal pair at once, buys a die whenever it can, claims the best reward offered
//   saver     merges only to make room, keeps the gems the cards it holds will ask and
//             spends the rest on chests, spends its gold on dice; fights by counters
//   upgrader  plays like eager and buys every upgrade of the tower and the army it can afford,
//             and a lucky chest with the gems beyond what its cards will ask
//   idle      only claims, and buys and merges dice only after a defeat: a lower bound of the
//             strength the game asks for
//   fighter   plays like upgrader, enters a fight whenever its energy covers the entry and
//             fights by counters (see FightTactic.h)
//   chests    plays like eager, spends its gems on chests first and its cards on upgrades
//   daily     plays like upgrader in sessions of a few minutes a day (the run moves the server's
//             clock between them); each session takes the offline income and the daily prize
// Every policy takes the best claim offered (the x5 claim while its allowance lasts, then the
// video when videos pay, else the plain claim), takes the fight windows' multiplied claims and
// the hub's energy top-up while theirs last, opens its chests and claims its missions; a policy acts through a Turn, which
// presses the game's own buttons and books what each press earned or spent. eager, upgrader
// and idle fight a fight every five minutes with the dearest unit first.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Guarded.h"
#include "simulate/FightTactic.h"
#include "simulate/RunRecord.h"
#include "simulate/SimulatedPlayer.h"

namespace dw::app {

struct UpgradeTrack;

/// One look at the game and what the player does about it.
class Turn {
public:
    Turn(SimulatedPlayer& player, RunRecord& record) : player_(player), record_(record) {}

    SimulatedPlayer& player() { return player_; }
    RunRecord& record() { return record_; }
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

    /// True when rewarded videos answer at once: video claims that pay more are pressed.
    bool videosPay = false;

    bool buyDie();
    /// Drags the die of `from` onto the equal die of `to`.
    bool merge(int from, int to);
    /// Every upgrade of the tower and the army that the cards and gems held pay for.
    int buyUpgrades();
    /// A chest from the shop, when the gems left over after upgrades and the gems the cards
    /// held will ask pay for one.
    bool buyChest();
    /// Lucky chests from the shop while the gems above `keep` pay for one; the chests bought.
    int buyChests(long long keep);
    /// The gems the cards held ask: each track's share of its next upgrade's gems, rounded up.
    long long gemsHeldCardsAsk();
    /// Opens the daily prize calendar and claims today's prize; true when claimed.
    bool claimDailyPrize();
    /// The hub's energy top-up while its allowance lasts; true when pressed, the hub left open.
    bool topUpEnergy();
    /// Ten energy for a rewarded video (only when videos pay); true when pressed.
    bool watchEnergyVideo();
    /// Opens the mission panel and claims every mission reached and every star chest.
    int claimMissions();

    bool defeatedSinceLastTurn = false;  ///< set by the run before each turn

    /// The source of a rewarded video pressed a moment ago: it pays a frame or so later.
    const std::string* videoPaying() const { return videoFramesLeft_ > 0 ? &videoSource_ : nullptr; }
    /// Counts down the frames a video's payment is waited for.
    void frameDone() {
        if (videoFramesLeft_ > 0) --videoFramesLeft_;
    }
    /// Presses a rewarded video's button; what it pays a few frames later is booked under `source`.
    bool pressVideo(const Binding& binding, const std::string& source);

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
    std::string videoSource_;
    int videoFramesLeft_ = 0;
};

class PlayPolicy {
public:
    explicit PlayPolicy(std::unique_ptr<FightTactic> tactic = dearestFirst()) : tactic_(std::move(tactic)) {}
    virtual ~PlayPolicy() = default;
    virtual std::string name() const = 0;
    /// Called every turn while the game is in the main scene.
    virtual void play(Turn& turn) = 0;
    /// Called every turn in a fight scene ("Battle", "Raid") until its result shows.
    void fight(Turn& turn, const std::string& scene) { tactic_->sendUnits(turn, scene); }
    /// Enters a fight whenever the energy covers the entry, not every few minutes.
    virtual bool fightsWheneverEnergyAllows() const { return false; }
    /// Plays in daily sessions: the run moves the server's clock a day on between them.
    virtual bool playsDaily() const { return false; }
    /// Called at the start of each session after the first (daily players).
    virtual void newSession(Turn&) {}

private:
    std::unique_ptr<FightTactic> tactic_;
};

/// The policy of that name, or null for a name not in policyNames().
std::unique_ptr<PlayPolicy> makePolicy(std::string_view name);
std::vector<std::string> policyNames();

/// Claims whatever reward pop-up, mission or notice is showing, the plain claim of each.
/// True when something was pressed.
bool claimShowing(Turn& turn);

}  // namespace dw::app
