#include "simulate/SimulationRun.h"

#include <algorithm>
#include <array>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "Game.h"
#include "battle/PvPManager.h"
#include "battle/UnitCosts.h"
#include "campaign/DestroyOnDeath.h"
#include "core/GameState.h"
#include "platform/character/Health.h"
#include "platform/character/Layers.h"
#include "platform/engine/Object.h"
#include "platform/web/TimeServer.h"
#include "simulate/PlayPolicy.h"
#include "simulate/SimulatedPlayer.h"

namespace dw::app {

namespace {

// The player's clock runs in frames of this length: short enough that every wait of the
// game ends within a frame of its time, as on a phone at 30 frames a second.
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr double kTurnSeconds = 0.5;           ///< between two looks of the player
constexpr double kSecondsPerSaveCommit = 30;   ///< the player's clock between two commits of the save
constexpr double kMissionLookSeconds = 30;     ///< between two looks at the mission panel
constexpr double kProgressSeconds = 60;        ///< between two progress reports
constexpr double kLongestStandstill = 120;     ///< stopped game and no known button: the run gives up
constexpr double kLongestAway = 600;           ///< outside the main scene for longer: the run gives up
constexpr int kDeadEndDefeats = 10;            ///< defeats in a row on one level that look like a dead end
constexpr int kFramesToSettleIn = 3;           ///< frames of the main scene that still belong to the visit before
constexpr double kSecondsBetweenFights = 300;  ///< the player's clock from one fight's entry to the next
constexpr double kLongestFightEntry = 15;      ///< from the entry press to the fight scene: the server check and the countdown

/// The buttons that end a stay in another scene (but a fight), in the order a player looks for them.
const std::vector<std::pair<Binding, std::string>> kSceneExits{
    {Binding("ChestCreate.MainScene"), "chests"},
};

/// What closes the battle hub when no fight is being entered from it.
const std::vector<std::pair<Binding, std::string>> kHubNotices{
    {Binding("PvPManager.CloseErrorNetwork"), ""},
    {Binding("PvPManager.CloseNotEnergy"), ""},
};
constexpr std::int64_t kSecondsPerDay = 86400;
const std::string kFightsSource = "fights", kKillsSource = "kills";  ///< what a frame's changes came from
/// Levels whose first reach the record books.
constexpr std::array<int, 3> kLevelMilestones{10, 20, 50};

std::string minuteText(double minute) {
    std::ostringstream text;
    text.precision(3);
    text << minute;
    return text.str();
}

/// A temporary folder for a throw-away save, removed with the object.
class ThrowAwayFolder {
public:
    ThrowAwayFolder() {
        std::string pattern = (base() / "dicewall-simulate-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the save");
        path_ = pattern;
    }
    ~ThrowAwayFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ThrowAwayFolder(const ThrowAwayFolder&) = delete;
    ThrowAwayFolder& operator=(const ThrowAwayFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    /// Memory-backed storage where the system has it: the save is a real file all the same,
    /// but its commits cost no disk syncs, which the run would wait on for nothing.
    static std::filesystem::path base() {
        std::error_code ignored;
        std::filesystem::path shared = "/dev/shm";  // not const: returned, it moves
        if (std::filesystem::is_directory(shared, ignored) && access(shared.c_str(), W_OK) == 0) return shared;
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

/// A boss on the field, followed until it leaves play.
struct TrackedBoss {
    engine::ObjectRef object;
    double share = 0;
    double healthLeft = 1;
};

class Run {
public:
    Run(const SimulationOptions& options, PlayPolicy& policy, Game& game)
        : options_(options), policy_(policy), game_(game), player_(game, kFrameSeconds), turn_(player_, record_) {
        record_.policy = policy.name();
        record_.seed = options.seed;
        record_.minutesAsked = policy.playsDaily() ? options.days * options.sessionMinutes : options.minutes;
        turn_.videosPay = options.instantAdverts;
        player_.onFrame = [this] { watchFrame(); };
    }

    /// Plays one frame, with the turn due before it; false once the run is over.
    bool step(const ProgressReport& progress) {
        if (!started_) begin();
        if (!(player_.clock() < end_ - 1e-9 && !gaveUp_ && game_.scene())) return false;
        if (policy_.playsDaily() && player_.clock() >= sessionEnd_ - 1e-9) nextDay();
        if (player_.clock() >= nextTurn_) {
            takeTurn();
            nextTurn_ = player_.clock() + kTurnSeconds;
        }
        player_.frame();
        if (progress && player_.clock() >= nextProgress_) {
            progress(record_, player_.clock() / 60);
            nextProgress_ += kProgressSeconds;
        }
        return true;
    }

    RunRecord finish(const ProgressReport& progress) {
        while (step(progress)) {
        }
        sample();
        record_.minutesPlayed = player_.clock() / 60;
        record_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
        if (game_.scene()) game_.quit();
        return std::move(record_);
    }

private:
    void begin() {
        started_ = true;
        began_ = std::chrono::steady_clock::now();
        game_.start();
        end_ = record_.minutesAsked * 60;
        sessionEnd_ = options_.sessionMinutes * 60;
        nextFight_ = secondsBetweenFights();
        record_.sessions = 1;
        sample();
    }

    /// The player puts the phone away until the same hour of the next day: the game loses the
    /// focus and pauses (keeping its exit time), the server's clock moves on, and the game
    /// resumes and gets the focus back (asking what it earned away).
    void nextDay() {
        auto& engine = game_.engine();
        engine.focus(false);
        engine.pause(true);
        if (web::TimeServer* server = game_.timeServer()) server->advance(kSecondsPerDay - std::llround(options_.sessionMinutes * 60));
        engine.pause(false);
        engine.focus(true);
        sessionEnd_ += options_.sessionMinutes * 60;
        ++record_.sessions;
        policy_.newSession(turn_);
    }

    double minute() const { return player_.clock() / 60; }

    void note(std::string text) { record_.notes.push_back("minute " + minuteText(minute()) + ": " + std::move(text)); }

    void takeTurn() {
        std::string scene = player_.scene();
        if (scene == "MainScene") {
            bool pressed = leaveIdleHub();
            for (int guard = 0; guard < 8 && claimShowing(turn_); ++guard) pressed = true;
            if (!player_.gameStopped() && player_.clock() >= nextMissionLook_) {
                turn_.claimMissions();
                nextMissionLook_ = player_.clock() + kMissionLookSeconds;
            }
            if (!player_.gameStopped() && player_.inMainScene()) {
                const bool betweenAttempts = turn_.defeatedSinceLastTurn || levelBegan();
                policy_.play(turn_);
                turn_.defeatedSinceLastTurn = false;
                standstillSince_ = -1;
                if (betweenAttempts && !player_.gameStopped() && player_.inMainScene()) enterFight();
            } else if (!pressed) {
                watchStandstill("the game stood still in the main scene with no button the player knows");
            }
        } else if (scene != "Loader") {
            bool fight = scene == "Battle" || scene == "Raid";
            if (fight ? claimFight(scene) : turn_.pressAny(kSceneExits)) standstillSince_ = -1;
            else if (fight) sendUnits(scene);
            if (player_.clock() - enteredScene_ > kLongestAway) {
                note("no way back to the main scene from " + scene);
                gaveUp_ = true;
            }
        }
    }

    /// The claim of a fight's result window (its multiplied claim while that lasts, then its
    /// video when videos pay more); the fight's outcome goes in the record.
    bool claimFight(const std::string& scene) {
        static const Binding winVideo("AdsRaid.WinRewardedVideo"), loseVideo("AdsRaid.LoseRewardedVideo");
        for (bool won : {true, false}) {
            bool claimed = turn_.press(won ? "AdsRaid.WinClaimX3" : "AdsRaid.LoseRewardX2", "fights");
            claimed = claimed || (turn_.videosPay && turn_.pressVideo(won ? winVideo : loseVideo, "fights"));
            if (!claimed && !turn_.press(won ? "AdsRaid.WinClaim" : "AdsRaid.LoseClaim", "fights")) continue;
            ++record_.fights[scene + (won ? " won" : " lost")];
            record_.fightLog.push_back({minute(), scene, won});
            return true;
        }
        return false;
    }

    /// True at the first turn of a level the player had not played before: leaving for a fight
    /// then costs no attempt, where leaving in the middle of a level (a long boss level most)
    /// would start it again.
    bool levelBegan() {
        const int level = game_.state().LevelManager.currentLevel;
        return std::exchange(levelSeen_, level) != level;
    }

    /// With energy for a fight, now and then (the campaign is the game; fights are what a
    /// player turns to between its levels), the player opens the battle hub and enters the
    /// next fight, a battle and a raid in turn. The hub's loading panel counts down and loads it.
    void enterFight() {
        if (player_.clock() < nextFight_) return;
        const bool toppedUp = turn_.energy() < PvPManager::kEntryCost && turn_.topUpEnergy();  // leaves the hub open
        if (turn_.energy() < PvPManager::kEntryCost && !turn_.watchEnergyVideo()) return;
        if (turn_.energy() < PvPManager::kEntryCost) return;  // the video pays a frame later
        if (!toppedUp && !turn_.press("PopUpOpen.OpenMenu", "", "BattleHubButton")) return;
        if (turn_.press(raidNext_ ? "PvPManager.RaidLoading" : "PvPManager.BattleLoading", "fights")) {
            raidNext_ = !raidNext_;
            enteringFightSince_ = player_.clock();
            nextFight_ = player_.clock() + secondsBetweenFights();
        }
    }

    /// A hub left open without a fight on its way (no connection, not enough energy) is closed.
    bool leaveIdleHub() {
        static const Binding closeMenu("PopUpOpen.CloseMenu");
        bool pressed = turn_.pressAny(kHubNotices);
        if (turn_.press(closeMenu, "", "BattleHubClose")) {
            enteringFightSince_ = -1;
            pressed = true;
        }
        return pressed;
    }

    void sendUnits(const std::string& scene) { policy_.fight(turn_, scene); }

    double secondsBetweenFights() const { return policy_.fightsWheneverEnergyAllows() ? 0 : kSecondsBetweenFights; }

    void watchStandstill(const std::string& what) {
        if (standstillSince_ < 0) standstillSince_ = player_.clock();
        if (player_.clock() - standstillSince_ > kLongestStandstill) {
            note(what);
            gaveUp_ = true;
        }
    }

    void watchFrame() {
        watchScene();
        if (inMain_) {
            watchCampaign();
            watchBosses();
        }
        turn_.settle(frameSource());
        turn_.frameDone();
        if (player_.clock() >= nextSample_) sample();
    }

    /// What a change of the holdings in this frame came from when no press made it: kills in
    /// the main scene; the fight being entered (its entry fee); the chest or the fight of the
    /// visit away, both while it lasts and in the first frames back, when the main scene's
    /// owners read what was granted from the save.
    const std::string& frameSource() const {
        if (const std::string* video = turn_.videoPaying()) return *video;
        if (!inMain_) return awaySource_;
        if (framesInMain_ <= kFramesToSettleIn) return awaySource_;
        if (enteringFightSince_ >= 0 && player_.clock() - enteringFightSince_ < kLongestFightEntry) return kFightsSource;
        return kKillsSource;
    }

    // A scene's name is looked at only when another scene has come: a frame compares serials.
    void watchScene() {
        const engine::Scene* current = game_.scene();
        const std::uint64_t serial = current ? current->serial() : 0;
        if (serial != sceneSerial_) {
            sceneSerial_ = serial;
            sceneCame(player_.scene());
        }
        if (inMain_) ++framesInMain_;
    }

    void sceneCame(const std::string& scene) {
        if (scene != currentScene_) {
            currentScene_ = scene;
            enteredScene_ = player_.clock();
            if (std::find(record_.scenesVisited.begin(), record_.scenesVisited.end(), scene) == record_.scenesVisited.end())
                record_.scenesVisited.push_back(scene);
            if (scene == "Chests") awaySource_ = "chests";
            else if (scene == "Battle" || scene == "Raid") awaySource_ = "fights";
            else if (scene != "MainScene" && scene != "Loader") awaySource_ = "other";
            if (scene == "Battle" || scene == "Raid") {
                enteringFightSince_ = -1;
                ++record_.fights[scene];
            }
            inMain_ = scene == "MainScene";
            if (inMain_) framesInMain_ = 0;
            bosses_.clear();  // a scene change takes the field with it
            walk_.reset();
        }
    }

    void watchCampaign() {
        int level = game_.state().LevelManager.currentLevel;
        int difficulty = game_.state().LevelManager.levelDifficulty;
        bool failed = game_.state().LevelManager.levelFailed;
        // The difficulty rises as a boss wave ends: the boss has fallen.
        if (lastDifficulty_ > 0 && difficulty > lastDifficulty_) record_.milestones.try_emplace("first boss", minute());
        lastDifficulty_ = difficulty;
        // Asked every frame: the milestones are booked in their order, each once.
        for (; milestonesBooked_ < kLevelMilestones.size() && level >= kLevelMilestones[milestonesBooked_]; ++milestonesBooked_)
            record_.milestones.try_emplace("level " + std::to_string(kLevelMilestones[milestonesBooked_]), minute());
        if (failed && !wasFailed_) {
            record_.defeats.push_back({minute(), level});
            turn_.defeatedSinceLastTurn = true;
            defeatsOnLevel_ = level == defeatLevel_ ? defeatsOnLevel_ + 1 : 1;
            defeatLevel_ = level;
            if (defeatsOnLevel_ == kDeadEndDefeats)
                note("level " + std::to_string(level) + " lost " + std::to_string(kDeadEndDefeats) + " times in a row");
            for (TrackedBoss& boss : bosses_) {
                record_.bosses.push_back({minute(), level, 1.0, true, boss.healthLeft});
                boss.object.reset();
            }
        }
        wasFailed_ = failed;
    }

    /// Follows each boss from the spawn line towards the wall; its share of the walk is
    /// booked when it leaves play. While a defeat is handled no boss is looked for: the one
    /// that got through is still on the field until the wall clears it, and was booked.
    void watchBosses() {
        if (player_.clock() >= nextBossSearch_ && !game_.state().LevelManager.levelFailed) {
            findNewBosses();
            nextBossSearch_ = player_.clock() + kTurnSeconds;
        }
        for (TrackedBoss& boss : bosses_) {
            auto object = boss.object.lock();
            if (!object) continue;
            if (object->activeInHierarchy()) {
                boss.share = std::max(boss.share, walkShare(*object));
                boss.healthLeft = healthShare(*object);
                continue;
            }
            record_.bosses.push_back({minute(), game_.state().LevelManager.currentLevel, boss.share, false});
            boss.object.reset();
        }
        std::erase_if(bosses_, [](const TrackedBoss& b) { return b.object.expired(); });
    }

    /// Bosses are told by their bounty; the scene keeps the list of bounties, far shorter
    /// than its objects.
    void findNewBosses() {
        for (DestroyOnDeath* death : game_.scene()->componentsOfType<DestroyOnDeath>()) {
            engine::Object& enemy = death->object();
            if (!death->boss || !enemy.activeInHierarchy() || enemy.tag() != character::kEnemyTag ||
                enemy.getComponent<DestroyOnDeath>() != death)
                continue;
            auto object = enemy.shared_from_this();
            bool known = std::any_of(bosses_.begin(), bosses_.end(), [&](const TrackedBoss& b) { return b.object.lock() == object; });
            if (!known) bosses_.push_back({object, walkShare(*object)});
        }
    }

    static double healthShare(const engine::Object& boss) {
        auto* health = boss.getComponent<character::Health>();
        return health && health->initialHealth > 0 ? std::clamp(double(health->currentHealth) / health->initialHealth, 0.0, 1.0) : 0;
    }

    double walkShare(const engine::Object& boss) {
        if (!walk_) {
            engine::Object* wall = game_.scene()->find("Wall");
            walk_.emplace(player_.real("WaveSpawner.spawnY", 7.5), wall ? wall->position().y : -1.0);
        }
        auto [spawnY, wallY] = *walk_;
        return spawnY > wallY ? std::clamp((spawnY - boss.position().y) / (spawnY - wallY), 0.0, 1.0) : 0;
    }

    void sample() {
        nextSample_ = player_.clock() + options_.sampleSeconds;
        Sample s;
        s.minute = minute();
        s.level = game_.state().LevelManager.currentLevel;
        s.difficulty = game_.state().LevelManager.levelDifficulty;
        s.wallet = turn_.wallet();
        if (player_.inMainScene())
            for (const auto& cell : player_.board())
                if (cell) ++s.dice[static_cast<size_t>(std::clamp(*cell, 0, kTopDieLevel))];
        s.defeats = static_cast<int>(record_.defeats.size());
        record_.samples.push_back(s);
    }

    const SimulationOptions& options_;
    PlayPolicy& policy_;
    Game& game_;
    RunRecord record_;
    SimulatedPlayer player_;
    Turn turn_;

    std::string currentScene_;
    std::uint64_t sceneSerial_ = 0;  ///< of the scene currentScene_ was last looked up in; 0: none
    bool inMain_ = false;            ///< currentScene_ is the main scene
    std::string awaySource_ = "new game";
    int framesInMain_ = 0;
    double enteredScene_ = 0;
    double standstillSince_ = -1;
    bool gaveUp_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point began_{};
    double end_ = 0, nextTurn_ = 0, nextProgress_ = kProgressSeconds;
    double nextSample_ = 0;
    double nextBossSearch_ = 0;
    double nextMissionLook_ = 0;
    bool raidNext_ = false;
    double nextFight_ = 0;
    int levelSeen_ = 0;  ///< the level of the last turn in the main scene
    double sessionEnd_ = 0;
    double enteringFightSince_ = -1;  ///< when the player pressed a fight's entry; -1: none under way
    std::vector<TrackedBoss> bosses_;
    std::optional<std::pair<double, double>> walk_;  ///< the spawn line and the wall, world y
    int lastDifficulty_ = 0;
    std::size_t milestonesBooked_ = 0;  ///< the first of kLevelMilestones not booked yet
    bool wasFailed_ = false;
    int defeatLevel_ = -1;
    int defeatsOnLevel_ = 0;
};

}  // namespace

namespace {

std::unique_ptr<PlayPolicy> policyOf(const SimulationOptions& options) {
    auto policy = makePolicy(options.policy);
    if (!policy) throw std::invalid_argument("unknown policy '" + options.policy + "'");
    return policy;
}

std::unique_ptr<ThrowAwayFolder> scratchFor(const SimulationOptions& options) {
    if (!options.dataDir.empty() || options.saveInMemory) return nullptr;
    return std::make_unique<ThrowAwayFolder>();
}

GameOptions gameOptionsFor(const SimulationOptions& options, const ThrowAwayFolder* scratch) {
    GameOptions gameOptions;
    gameOptions.dataDir = scratch ? scratch->path() : options.dataDir;
    gameOptions.storeKey = options.storeKey;
    gameOptions.seed = options.seed;
    gameOptions.language = "en";
    makeDeterministic(gameOptions);  // the game's own time server follows the player's clock
    gameOptions.askOwnServerInProcess = true;
    gameOptions.adverts = options.instantAdverts ? services::AdvertMode::Instant : services::AdvertMode::None;
    // A synced commit per frame would be most of the run, and most seconds of play write
    // something. Half a minute of play per commit, left in the file cache: a killed run keeps
    // every group it committed, each whole, and loses at most its last half minute of play
    // (a few milliseconds of the run).
    gameOptions.saveDurability = store::Durability::Cached;
    gameOptions.saveFramesPerCommit = static_cast<int>(std::lround(kSecondsPerSaveCommit / kFrameSeconds));
    return gameOptions;
}

}  // namespace

// The run keeps the options it was given for as long as it plays (its caller's may be a
// temporary).
struct SimulatedRun::Parts {
    explicit Parts(const SimulationOptions& given)
        : options(given), policy(policyOf(options)), scratch(scratchFor(options)), game(gameOptionsFor(options, scratch.get())), run(options, *policy, game) {}
    SimulationOptions options;
    std::unique_ptr<PlayPolicy> policy;
    std::unique_ptr<ThrowAwayFolder> scratch;
    Game game;
    Run run;
};

SimulatedRun::SimulatedRun(const SimulationOptions& options) : parts_(std::make_unique<Parts>(options)) {}
SimulatedRun::~SimulatedRun() = default;
bool SimulatedRun::step(const ProgressReport& progress) { return parts_->run.step(progress); }
RunRecord SimulatedRun::finish(const ProgressReport& progress) { return parts_->run.finish(progress); }
Game& SimulatedRun::game() { return parts_->game; }

RunRecord simulate(const SimulationOptions& options, const ProgressReport& progress) {
    return SimulatedRun(options).finish(progress);
}

// Each run is played by one thread from start to end; the waiting thread tells them in order.
std::vector<RunRecord> simulateAll(const std::vector<SimulationOptions>& runs, unsigned jobs,
                                   const std::function<void(const RunRecord&)>& told, const RunsProgress& progress) {
    std::vector<RunRecord> records(runs.size());
    std::vector<std::exception_ptr> failures(runs.size());
    std::vector<bool> finished(runs.size(), false);
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<std::size_t> next = 0;
    std::size_t underWay = 0;
    auto worker = [&] {
        for (std::size_t i; (i = next++) < runs.size();) {
            {
                std::lock_guard held(lock);
                ++underWay;
            }
            try {
                ProgressReport report;
                if (progress.played) report = [&progress, i](const RunRecord&, double minute) { progress.played(i, minute); };
                records[i] = simulate(runs[i], report);
            } catch (...) {
                failures[i] = std::current_exception();
            }
            if (progress.played) progress.played(i, runs[i].minutes);
            std::lock_guard held(lock);
            --underWay;
            finished[i] = true;
            changed.notify_all();
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned t = 0; t < std::min<std::size_t>(jobs, runs.size()); ++t) threads.emplace_back(worker);
    std::size_t toldSoFar = 0;
    while (toldSoFar < runs.size()) {
        std::unique_lock held(lock);
        changed.wait_for(held, std::chrono::milliseconds(100), [&] { return finished[toldSoFar]; });
        std::size_t done = static_cast<std::size_t>(std::count(finished.begin(), finished.end(), true));
        if (progress.standing) progress.standing(done, underWay);
        while (toldSoFar < runs.size() && finished[toldSoFar]) {
            if (failures[toldSoFar]) std::rethrow_exception(failures[toldSoFar]);
            if (told) told(records[toldSoFar]);
            ++toldSoFar;
        }
    }
    return records;
}

}  // namespace dw::app
