#include "simulate/PlayPolicy.h"

#include <algorithm>
#include <array>
#include <map>

#include "chests/Shop.h"
#include "core/GameState.h"
#include "core/SaveKeys.h"
#include "services/MobileAds.h"
#include "upgrades/UpgradeArmy.h"
#include "upgrades/UpgradeTower.h"

namespace dw::app {

// The console selectors an upgrade is read through, built once and kept with the fields they
// name: the upgrade checks run every turn.
struct UpgradeTrack {
    Reading level;
    Reading cards;
    Reading cardPrice;
    Reading gemPrice;
    int limit;
};

namespace {

/// The plain claim of every reward pop-up, in the order a player meets them (a boss
/// pop-up covers the level pop-up of the same wave end).
const std::vector<std::pair<Binding, std::string>> kPlainClaims{
    {Binding("LevelManager.GetRewardBoss"), "boss rewards"},
    {Binding("LevelManager.GetRewardLevel"), "level rewards"},
    {Binding("WallDestroy.CloseFailed"), "defeat rewards"},
    {Binding("ResourcesController.ClaimIncome"), "offline income"},
};

/// The video claims that pay more than the plain claim of the same pop-up, in the same order.
const std::vector<std::pair<Binding, std::string>> kVideoClaims{
    {Binding("MobileAds.RewardedVideoBoss"), "boss rewards"},
    {Binding("MobileAds.RewardedVideoX3"), "level rewards"},
    {Binding("MobileAds.RewardedVideoIncome"), "offline income"},
};

/// The x5 claims, pressed while their allowance lasts (greyed once it is used up).
const std::vector<std::pair<Binding, std::string>> kTreatClaims{
    {Binding("LevelManager.GetRewardBossX5"), "boss rewards"},
    {Binding("LevelManager.GetRewardLevelX5"), "level rewards"},
};

/// Notices that only need an OK.
const std::vector<std::pair<Binding, std::string>> kNotices{
    {Binding("PanelCloser.Close"), ""},
    {Binding("UpgradeTower.ClosePopUp"), ""},
    {Binding("UpgradeTower.NotResClose"), ""},
    {Binding("UpgradeArmy.ClosePopUp"), ""},
    {Binding("UpgradeArmy.NotCardClose"), ""},
    {Binding("UpgradeArmy.NotGemsClose"), ""},
    {Binding("GDPR.NoButtonPressed"), ""},
    {Binding("Shop.ClosePopUp"), ""},
    {Binding("MobileAds.CloseNotAds"), ""},
    {Binding("Tutorial.StartPlaying"), ""},
    {Binding("Tutorial.Step2end"), ""},
    {Binding("Tutorial.Step3end"), ""},
    {Binding("DailyPrizePanel.Close"), ""},
    {Binding("StuckHint.Close"), ""},
};

constexpr long long kLuckyChestGems = Shop::kLuckyChestPrice;

struct TowerTrack {
    const char* name;     ///< as the run's record names it
    const char* upgrade;  ///< the track's upgrade button
    UpgradeTrack values;
};
TowerTrack towerTrack(const char* name, const char* upgrade, const char* level, const char* cards,
                      const char* cardPrice, const char* gemPrice, int limit) {
    const std::string screen = "UpgradeTower.";
    return {name, upgrade, {Reading(screen + level), Reading(screen + cards), Reading(screen + cardPrice), Reading(screen + gemPrice), limit}};
}
const std::array<TowerTrack, 5> kTowerTracks{{
    towerTrack("damage", "UpgradeTower.DamageUpgrade", "damageLevel", "currentDamageCard", "nextLevelDamageCard",
               "nextLevelDamageGem", UpgradeTower::kDamageLimit),
    towerTrack("attack speed", "UpgradeTower.AttackSpeedUpgrade", "attackSpeedLevel", "currentSpeedCard",
               "nextLevelSpeedCard", "nextLevelSpeedGem", UpgradeTower::kAttackSpeedLimit),
    towerTrack("bullets", "UpgradeTower.BulletUpgrade", "bulletLevel", "currentBulletCard", "nextLevelBulletCard",
               "nextLevelBulletGem", UpgradeTower::kBulletLimit),
    towerTrack("builder", "UpgradeTower.BuilderUpgrade", "builderLevel", "currentBuilderCard", "nextLevelBuilderCard",
               "nextLevelBuilderGem", UpgradeTower::kBuilderLimit),
    towerTrack("income", "UpgradeTower.IncomeUpgrade", "incomeLevel", "currentIncomeCard", "nextLevelIncomeCard",
               "nextLevelIncomeGem", UpgradeTower::kIncomeLimit),
}};

constexpr int kArmyTypes = keys::armyLevel.count;
constexpr int kArmyLimit = UpgradeArmy::kLevelLimit;

/// The army type's track, its info button and the record's name of it.
struct ArmyTrack {
    std::string info;
    std::string name;
    UpgradeTrack values;
};
ArmyTrack armyTrack(int type) {
    const std::string n = std::to_string(type), screen = "UpgradeArmy.";
    // clang-format off
    return {screen + "InfoArmy" + n, "army " + n,
            {Reading(screen + "army" + n + "Level"), Reading(screen + "currentArmy" + n + "Card"),
             Reading(screen + "nextLevelArmy" + n + "Card"), Reading(screen + "nextLevelArmy" + n + "Gem"), kArmyLimit}};
    // clang-format on
}
const std::array<ArmyTrack, kArmyTypes> kArmyTracks{armyTrack(1), armyTrack(2), armyTrack(3), armyTrack(4)};

constexpr int kMostUpgradesPerVisit = 50;
constexpr int kVideoPaysWithinFrames = 15;  ///< an instant video reports its end a frame or two after the press

// --- Board habits ----------------------------------------------------------------------

/// Pairs of cells holding equal dice that can still merge, lowest levels first.
std::vector<std::pair<int, int>> equalPairs(const std::vector<std::optional<int>>& board) {
    std::map<int, std::vector<int>> cellsByLevel;
    for (size_t cell = 0; cell < board.size(); ++cell)
        if (board[cell] && *board[cell] < kTopDieLevel)
            cellsByLevel[*board[cell]].push_back(static_cast<int>(cell));
    std::vector<std::pair<int, int>> pairs;
    for (auto& [level, cells] : cellsByLevel)
        for (size_t i = 0; i + 1 < cells.size(); i += 2) pairs.emplace_back(cells[i], cells[i + 1]);
    return pairs;
}

bool boardFull(const std::vector<std::optional<int>>& board) {
    return std::all_of(board.begin(), board.end(), [](const auto& cell) { return cell.has_value(); });
}

/// Merges one pair after another until no equal pair is left.
void mergeAll(Turn& turn) {
    for (int guard = 0; guard < 64; ++guard) {
        auto pairs = equalPairs(turn.player().board());
        if (pairs.empty() || !turn.merge(pairs.front().first, pairs.front().second)) return;
    }
}

/// One merge, only when the board has no free cell.
void mergeForRoom(Turn& turn) {
    auto board = turn.player().board();
    if (!boardFull(board)) return;
    auto pairs = equalPairs(board);
    if (!pairs.empty()) turn.merge(pairs.front().first, pairs.front().second);
}

/// Buys dice while the gold covers the price and `reserve` times more.
void buyDice(Turn& turn, long long reserveFactor) {
    for (int guard = 0; guard < 32; ++guard) {
        long long price = turn.player().number("GameController.buildGold", 0);
        if (price <= 0 || turn.gold() < price * reserveFactor || boardFull(turn.player().board())) return;
        if (!turn.buyDie()) return;
    }
}

// --- The four policies ----------------------------------------------------------------

class Eager : public PlayPolicy {
public:
    Eager() = default;
    explicit Eager(std::unique_ptr<FightTactic> tactic) : PlayPolicy(std::move(tactic)) {}
    std::string name() const override { return "eager"; }
    void play(Turn& turn) override {
        mergeAll(turn);
        buyDice(turn, 1);
        mergeAll(turn);
    }
};

class Upgrader : public Eager {
public:
    Upgrader() = default;
    explicit Upgrader(std::unique_ptr<FightTactic> tactic) : Eager(std::move(tactic)) {}
    std::string name() const override { return "upgrader"; }
    void play(Turn& turn) override {
        Eager::play(turn);
        turn.buyUpgrades();
        turn.buyChest();
    }
};

/// Saves as people do: the gems the cards held will ask are kept for their upgrades, the rest
/// buy chests; the gold is the board's and buys dice; merges only to make room.
class Saver : public PlayPolicy {
public:
    Saver() : PlayPolicy(counterTactic()) {}
    std::string name() const override { return "saver"; }
    void play(Turn& turn) override {
        mergeForRoom(turn);
        buyDice(turn, 1);
        turn.buyUpgrades();
        turn.buyChests(turn.gemsHeldCardsAsk());
    }
};

/// An upgrader that fights whenever its energy covers the entry, by counters.
class Fighter : public Upgrader {
public:
    Fighter() : Upgrader(counterTactic()) {}
    std::string name() const override { return "fighter"; }
    bool fightsWheneverEnergyAllows() const override { return true; }
};

/// Plays the board as eager does, spends every gem on chests first and the cards on upgrades.
class Chests : public PlayPolicy {
public:
    Chests() : PlayPolicy(counterTactic()) {}
    std::string name() const override { return "chests"; }
    void play(Turn& turn) override {
        mergeAll(turn);
        buyDice(turn, 1);
        mergeAll(turn);
        turn.buyChests(0);
        turn.buyUpgrades();
    }
};

/// An upgrader in short daily sessions, each opening with the daily prize.
class Daily : public PlayPolicy {
public:
    Daily() : PlayPolicy(counterTactic()) {}
    std::string name() const override { return "daily"; }
    bool playsDaily() const override { return true; }
    void newSession(Turn&) override { prizeDue_ = true; }
    void play(Turn& turn) override {
        if (prizeDue_ && turn.claimDailyPrize()) prizeDue_ = false;
        mergeAll(turn);
        buyDice(turn, 1);
        mergeAll(turn);
        turn.buyUpgrades();
        turn.buyChest();
    }

private:
    bool prizeDue_ = true;
};

/// Leaves the board alone until a defeat (but for its first look at a new game, or nothing
/// would ever shoot), then spends all it has on dice and merges them.
class Idle : public PlayPolicy {
public:
    std::string name() const override { return "idle"; }
    void play(Turn& turn) override {
        if (!turn.defeatedSinceLastTurn && !firstLook_) return;
        firstLook_ = false;
        for (int round = 0; round < 8; ++round) {
            buyDice(turn, 1);
            mergeAll(turn);
        }
    }

private:
    bool firstLook_ = true;  ///< a new game's first dice, or nothing would ever shoot
};

}  // namespace

// --- Turn -----------------------------------------------------------------------------

// The holdings a player sees on the counters and the upgrade screens, read every frame.
// Summed in locals, in one expression each: the sums stay in registers.
Wallet Turn::wallet() {
    const GameState& state = player_.game().state();
    const auto& t = state.UpgradeTower;
    const auto& a = state.UpgradeArmy;
    const long long towerCards = 0LL + t.currentDamageCard + t.currentSpeedCard + t.currentBulletCard +
                                 t.currentBuilderCard + t.currentIncomeCard;
    const long long armyCards = 0LL + a.currentArmy1Card + a.currentArmy2Card + a.currentArmy3Card + a.currentArmy4Card;
    return {gold(), gems(), energy(), towerCards, armyCards};
}

long long Turn::gold() const { return player_.game().state().ResourcesController.gold; }
long long Turn::gems() const { return player_.game().state().ResourcesController.gem; }
long long Turn::energy() const { return player_.game().state().PvPManager.energy; }

void Turn::settle(const std::string& source) {
    // Every holding is a guarded value: with none written since the last settling, none changed.
    if (!storesSinceSettled_.storedSinceLastLook()) return;
    Wallet now = wallet();
    if (now == settled_) return;  // most frames change nothing
    record_.ledger.book(source, settled_, now);
    settled_ = now;
}

bool Turn::press(std::string_view binding, const std::string& source, std::string_view buttonName) {
    return booked(player_.press(binding, buttonName), source);
}

bool Turn::press(const Binding& binding, const std::string& source, std::string_view buttonName) {
    return booked(player_.press(binding, buttonName), source);
}

bool Turn::booked(bool pressed, const std::string& source) {
    if (pressed) settle(source.empty() ? "other" : source);
    return pressed;
}

bool Turn::pressAny(const std::vector<std::pair<Binding, std::string>>& bindingsAndSources) {
    for (const auto& [binding, source] : bindingsAndSources)
        if (press(binding, source)) return true;
    return false;
}

bool Turn::buyDie() {
    static const Binding buy("GameController.PlaceRandomItem");
    return press(buy, "dice");
}

bool Turn::merge(int from, int to) { return player_.drag(from, to); }

void Turn::closeNotices() {
    for (int guard = 0; guard < 8 && pressAny(kNotices); ++guard) {
    }
}

bool Turn::upgradeAffordable(const UpgradeTrack& track) {
    return player_.number(track.level, track.limit) < track.limit &&
           player_.number(track.cards) >= player_.number(track.cardPrice, 1LL << 40) &&
           gems() >= player_.number(track.gemPrice, 1LL << 40);
}

int Turn::buyTowerUpgrades() {
    auto affordable = [this](const TowerTrack& t) { return upgradeAffordable(t.values); };
    if (std::none_of(kTowerTracks.begin(), kTowerTracks.end(), affordable)) return 0;
    if (!press("PopUpOpen.OpenMenu", "", "TowerButton")) return 0;
    int bought = 0;
    for (bool any = true; any && bought < kMostUpgradesPerVisit;) {
        any = false;
        for (const TowerTrack& track : kTowerTracks) {
            if (!affordable(track) || !press(track.upgrade, "tower upgrades")) continue;
            ++record_.upgrades[track.name];
            ++bought;
            any = true;
            closeNotices();
        }
    }
    closeNotices();
    press("PopUpOpen.CloseMenu");
    return bought;
}

int Turn::buyArmyUpgrades() {
    auto affordable = [this](const ArmyTrack& t) { return upgradeAffordable(t.values); };
    if (std::none_of(kArmyTracks.begin(), kArmyTracks.end(), affordable) ||
        !press("PopUpOpen.OpenMenu", "", "ArmyButton"))
        return 0;
    int bought = 0;
    for (const ArmyTrack& track : kArmyTracks) {
        if (!affordable(track) || !press(track.info)) continue;
        while (bought < kMostUpgradesPerVisit && affordable(track) && press("UpgradeArmy.ArmyUpgrade", "army upgrades")) {
            ++record_.upgrades[track.name];
            ++bought;
            closeNotices();
        }
        press("UpgradeArmy.InfoClose");
    }
    closeNotices();
    press("PopUpOpen.CloseMenu");
    return bought;
}

int Turn::buyUpgrades() {
    if (!player_.inMainScene() || player_.gameStopped()) return 0;
    return buyTowerUpgrades() + buyArmyUpgrades();
}

// Gems left over once every upgrade the cards pay for is bought, and beyond what the cards
// held will ask, buy a lucky chest: cards, not gems, are then what holds the upgrades back.
bool Turn::buyChest() {
    if (!player_.inMainScene() || player_.gameStopped() || gems() - gemsHeldCardsAsk() < kLuckyChestGems) return false;
    for (const TowerTrack& t : kTowerTracks)
        if (player_.number(t.values.cards) >= player_.number(t.values.cardPrice, 1LL << 40))
            return false;  // enough cards here: the gems wait for this upgrade
    if (!press("PopUpOpen.OpenMenu", "", "ShopButton")) return false;
    if (press("Shop.BuyLuckyChest", "chest shop")) return true;
    closeNotices();
    press("PopUpOpen.CloseMenu");
    return false;
}

// Each track's cards held cover a share of its next upgrade, and ask that share of its gems.
long long Turn::gemsHeldCardsAsk() {
    long long gems = 0;
    auto add = [&](const UpgradeTrack& track) {
        if (player_.number(track.level, track.limit) >= track.limit) return;
        const long long cardPrice = std::max(1LL, player_.number(track.cardPrice, 1));
        gems += (player_.number(track.cards) * player_.number(track.gemPrice) + cardPrice - 1) / cardPrice;
    };
    for (const TowerTrack& t : kTowerTracks) add(t.values);
    for (const ArmyTrack& t : kArmyTracks) add(t.values);
    return gems;
}

int Turn::buyChests(long long keep) {
    if (!player_.inMainScene() || player_.gameStopped() || gems() - keep < kLuckyChestGems) return 0;
    if (!press("PopUpOpen.OpenMenu", "", "ShopButton")) return 0;
    // A chest opens in its own scene: one a visit, the next on a later turn.
    if (press("Shop.BuyLuckyChest", "chest shop")) return 1;
    closeNotices();
    press("PopUpOpen.CloseMenu");
    return 0;
}

bool Turn::claimDailyPrize() {
    if (!player_.inMainScene() || player_.gameStopped() || !press("RewardDaily.Open", "", "DailyRewardButton")) return false;
    bool claimed = press("DailyPrizePanel.Claim", "daily prize");
    if (claimed) ++record_.dailyPrizes;
    press("DailyPrizePanel.Close");
    return claimed;
}

bool Turn::watchEnergyVideo() {
    static const Binding energyVideo("MobileAds.EnergyVideo");
    // Past the videos a cycle allows the button answers with a notice only.
    if (!videosPay || player_.game().state().MobileAds.adsEnergy >= MobileAds::kEnergyVideosPerCycle) return false;
    return pressVideo(energyVideo, "videos");
}

bool Turn::topUpEnergy() {
    if (!press("PopUpOpen.OpenMenu", "", "BattleHubButton")) return false;
    if (press("PvPManager.EnergyTopUp", "energy top-up")) return true;
    press("PopUpOpen.CloseMenu", "", "BattleHubClose");
    return false;
}

bool Turn::pressVideo(const Binding& binding, const std::string& source) {
    if (!player_.press(binding)) return false;
    settle(source);
    videoSource_ = source;
    videoFramesLeft_ = kVideoPaysWithinFrames;
    ++record_.videosWatched;
    return true;
}

int Turn::claimMissions() {
    if (!player_.inMainScene() || player_.gameStopped() || !press("MissionManager.Open", "", "MissionsButton")) return 0;
    int claimed = 0;
    for (int n = 1; n <= 6; ++n)
        if (press("MissionManager.Mission" + std::to_string(n) + "Completed", "missions")) ++claimed;
    for (const char* star : {"MissionStars.OpenReward1", "MissionStars.OpenReward2"})
        if (press(star, "missions")) ++claimed;
    closeNotices();
    press("PopUpOpen.CloseMenu");  // a claim that opened a chest leaves the scene at the frame's end all the same
    return claimed;
}

// --- Claims and the policies' names -----------------------------------------------------

// While a video is under way its pop-up still shows: pressed again it would be paid twice
// over or fall back to the plain claim.
bool claimShowing(Turn& turn) {
    if (turn.videoPaying()) return false;
    if (turn.pressAny(kTreatClaims)) return true;
    if (turn.videosPay)
        for (const auto& [binding, source] : kVideoClaims)
            if (turn.pressVideo(binding, source)) return true;
    return turn.pressAny(kPlainClaims) || turn.pressAny(kNotices);
}

std::unique_ptr<PlayPolicy> makePolicy(std::string_view name) {
    if (name == "eager") return std::make_unique<Eager>();
    if (name == "saver") return std::make_unique<Saver>();
    if (name == "upgrader") return std::make_unique<Upgrader>();
    if (name == "idle") return std::make_unique<Idle>();
    if (name == "fighter") return std::make_unique<Fighter>();
    if (name == "chests") return std::make_unique<Chests>();
    if (name == "daily") return std::make_unique<Daily>();
    return nullptr;
}

std::vector<std::string> policyNames() { return {"eager", "saver", "upgrader", "idle", "fighter", "chests", "daily"}; }

}  // namespace dw::app
