#pragma once
// One run of the game: the save, the engine with the game's scenes, and the services the
// game reaches through it, and the game's state of the run. A restart is a new run on the
// same save: a new game state, its values at their initial values, the loader scene first.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlayerPreferences.h"
#include "platform/content/Localisation.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/services/BackgroundPopper.h"
#include "platform/services/DailyPrizes.h"
#include "platform/services/DesktopAdverts.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/SystemBrowser.h"
#include "platform/store/GuardedPrefs.h"
#include "platform/web/TimeServer.h"
#include "platform/web/WebClient.h"

namespace dw {
class GameState;
}

namespace dw::app {

struct GameOptions {
    std::filesystem::path dataDir;      ///< where the save lives; empty: an in-memory save
    std::string storeKey;               ///< sealing key in hex, or empty for the key file
    std::optional<std::uint32_t> seed;  ///< the random source's seed; none: random
    engine::AudioSink* audio = nullptr;
    std::ostream* report = nullptr;                             ///< where save problems are told; stderr when none
    std::string language;                                       ///< "en", "ru", or empty for the system's locale
    services::SystemBrowser* browser = nullptr;                 ///< shows web pages; none: requests are only recorded
    std::string privacySite;                                    ///< scheme and host of the privacy-policy page; empty: the time server's
    services::AdvertMode adverts = services::AdvertMode::Fake;  ///< how rewarded videos play
    services::AdvertService* advertService = nullptr;           ///< replaces the desktop's (tests); outlives the game
    /// Shows due reminders; none: the desktop's, with the icons painted in `dataDir`/icons.
    services::NotificationPopper* reminderPopper = nullptr;
    services::DesktopNotifications::Clock wallClock;  ///< when reminders fall due; none: the system clock
    services::GameServices* gameServices = nullptr;   ///< replaces the desktop's (tests); outlives the game
    /// The time server: empty starts the game's own on a free loopback port, "none" plays
    /// without one, anything else is the scheme and host (and port) of a remote one.
    std::string timeEndpoint;
    web::WebSettings web;
    /// The embedded server's first time (seconds since 1970), following the runner's clock
    /// from there; none: the system's UTC clock. Headless runs start at a fixed moment.
    std::optional<std::int64_t> serverClockStart;
    std::int32_t missionCycleSeconds = 86400;  ///< length of a mission cycle on the server's clock
    /// The game's own time server is asked in the same process, not over a loopback socket:
    /// the same answers at no cost, and no HTTP library loaded. Its socket still answers
    /// others (the browser's privacy page).
    bool askOwnServerInProcess = true;
    /// How far each commit of the save goes: to the disk itself for a player, to the
    /// system's file cache for the simulator (a killed run still keeps every commit).
    store::Durability saveDurability = store::Durability::Synced;
    /// Frames of play committed to the save together: every frame for a player; the
    /// simulator commits half a minute of its frames at a time.
    int saveFramesPerCommit = 1;
    /// The player's sound, language and full-screen choices, kept by the front end; none: the
    /// game keeps its own in memory (the options' language, sound on, no full screen).
    PlayerPreferences* preferences = nullptr;
    /// Strict mode: a button, pop-up close or message that names nothing is a fault, told to
    /// `report` as it happens and kept until takeStrictFaults (the console fails its line).
    bool strict = false;
};

/// The privacy-policy page on the server named by `site` (scheme and host); `site` as it
/// is when it names no web server, so the request is refused and the player told.
std::string privacyPolicyAddress(const std::string& site);

struct Settings;
/// The game options that the settings (file and flags) ask for.
GameOptions gameOptionsFrom(const Settings& settings);

/// The game's own server's first moment in scripted runs: 2026-01-01-00-00-00.
inline constexpr std::int64_t kScriptedServerStart = 1767225600;
/// Scripted runs (the headless runner, tests) print the same every time: a loopback answer
/// that comes at once lands in the frame it was asked in (waiting at most 100 ms of wall
/// time), and the game's own server starts at a fixed moment on the runner's clock.
void makeDeterministic(GameOptions& options);

class Game {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& engine() { return *engine_; }
    /// The shared values of the run under way.
    GameState& state() { return *state_; }
    store::GuardedPrefs& store() { return *save_.guarded; }
    store::Prefs& prefs() { return *save_.prefs; }
    engine::Scene* scene() { return engine_ ? engine_->currentScene() : nullptr; }
    content::TableLibrary& tables() { return tables_; }
    content::Localisation& localisation() { return localisation_; }
    /// The player's choices the settings panel and the window's keys change.
    PlayerPreferences& preferences() { return options_.preferences ? *options_.preferences : *ownPreferences_; }
    /// Where web pages go: the options' browser, or one that only records the requests.
    services::SystemBrowser& browser() { return options_.browser ? *options_.browser : recordingBrowser_; }
    /// The browser that stands in when the options give none.
    services::RecordingBrowser& recordingBrowser() { return recordingBrowser_; }
    services::DesktopAdverts& adverts() { return *adverts_; }
    services::DesktopNotifications& notifications() { return *notifications_; }
    /// The game's own time server, when it runs one (no time_endpoint set); it outlives restarts.
    web::TimeServer* timeServer() { return timeServer_.get(); }
    /// What the game asks for the time: "http://127.0.0.1:PORT", a remote server, or empty.
    const std::string& timeEndpoint() const { return endpoint_; }
    /// Real seconds run since the game was made, across restarts: the runner's clock.
    double runnerClock() const { return runnerClock_; }

    /// Opens the loader scene, as a phone starts the application.
    void start();
    void frame(double realSeconds = kFrameSeconds);
    /// What runs while no frame does (the window minimised): reminders that fall due are shown.
    void idle();
    /// Runs frames until the named scene is current, at most `maxFrames`; false if it never came.
    bool runUntilScene(std::string_view name, int maxFrames = 600);
    void quit();
    void restart();
    /// The strict mode's faults since the last call, oldest first; none outside strict mode.
    std::vector<std::string> takeStrictFaults() { return std::exchange(strictFaults_, {}); }

private:
    void openSave();
    void chooseLanguage();
    void makeEngine();
    void makeServices();
    void startTimeServer();
    services::IconFiles paintedReminderIcons();
    std::ostream& report() const;

    GameOptions options_;
    store::SaveFiles save_;
    content::TableLibrary tables_;
    content::Localisation localisation_;
    services::RecordingBrowser recordingBrowser_;
    std::unique_ptr<PlayerPreferences> ownPreferences_;  ///< stands in when the options give none
    std::unique_ptr<services::DesktopAdverts> adverts_;
    std::unique_ptr<services::BackgroundPopper> desktopPopper_;
    std::optional<services::IconFiles> reminderIcons_;  ///< painted once, as the first reminder shows
    std::unique_ptr<services::DesktopNotifications> notifications_;
    std::unique_ptr<services::DesktopGameServices> gameServices_;
    std::unique_ptr<services::DesktopStoreReview> storeReview_;
    std::unique_ptr<web::TimeServer> timeServer_;
    std::string endpoint_;
    double runnerClock_ = 0;
    std::unique_ptr<web::WebClient> web_;
    std::unique_ptr<services::DailyPrizes> dailyPrizes_;
    std::unique_ptr<GameState> state_;  ///< the run's; made before its engine, gone after it
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> strictFaults_;
};

}  // namespace dw::app
