/*
 * Sets up one game process and drives its runs. The constructor makes what outlives a restart
 * (preferences, time server, web client, prize table), while makeEngine builds the services, the
 * run's state and the engine on top of them. restart repeats that second half, reopening a save on
 * disk first. Each frame moves runnerClock_, hands it to the time server, runs the engine and then
 * delivers due reminders. The engine receives raw pointers to members owned here, so making and
 * tearing down must keep their order.
 */
#include "Game.h"

#include <cmath>
#include <iostream>

#include "Settings.h"
#include "WindowFrontEnd.h"

#include "core/GameState.h"
#include "core/TableAssets.h"
#include "platform/content/Assets.h"
#include "platform/web/InProcessWebClient.h"
#include "scenes/Scenes.h"

namespace dw::app {

std::string privacyPolicyAddress(const std::string& site) {
    return services::pageAddress(site, "/privacy-policy/").value_or(site);
}

// The steps depend on each other: the web client needs to know whether a time server runs, and
// makeEngine takes pointers to everything made before it, so it comes last.
Game::Game(GameOptions options) : options_(std::move(options)) {
    content::requireShippedTables(tables_);
    // Of the options only the language is carried over; the other choices stay at the defaults of
    // Settings.
    if (!options_.preferences) {
        Settings inMemory;
        inMemory.language = options_.language;
        ownPreferences_ = std::make_unique<PlayerPreferences>(inMemory, report());
    }
    openSave();
    chooseLanguage();
    startTimeServer();
    // Both lambdas read the members at each call, so the client follows the clock as frames move
    // it, and counts no held requests when there is no server.
    web_ = web::makeCurlWebClient(
        options_.web, [this] { return runnerClock_; },
        [this] { return timeServer_ ? timeServer_->heldRequests() : 0; });
    // timeServer_ is null for a remote server, for "none" and after a failed start; the curl
    // client then stays in charge. Otherwise it is moved into the in-process client, not dropped.
    if (options_.askOwnServerInProcess && timeServer_)
        web_ = web::makeInProcessWebClient(
            *timeServer_, options_.web, [this] { return runnerClock_; }, std::move(web_));
    std::string problem;
    // A problem with the prize file is reported and the game goes on with whatever fromFile
    // returned.
    dailyPrizes_ = std::make_unique<services::DailyPrizes>(
        services::DailyPrizes::fromFile(content::assetsDir() / "daily_prizes.json", &problem));
    if (!problem.empty()) report() << "dicewall: " << problem << "\n";
    makeEngine();
}

// An advert mode that names nothing falls back to Fake. Options without a setting, such as the
// seed, the browser and the report stream, keep their defaults for the caller to fill in.
GameOptions gameOptionsFrom(const Settings& settings) {
    GameOptions options;
    options.dataDir = settings.dataDir;
    options.storeKey = settings.storeKey;
    options.language = settings.language;
    options.timeEndpoint = settings.timeEndpoint;
    options.web.timeoutSeconds = settings.webTimeout;
    options.web.connectTimeoutSeconds = settings.webConnectTimeout;
    options.missionCycleSeconds = settings.missionCycle;
    options.privacySite = settings.privacyUrl;
    options.adverts = services::advertModeNamed(settings.adverts).value_or(services::AdvertMode::Fake);
    options.strict = settings.strict;
    return options;
}

// Giving serverClockStart a value is what makes startTimeServer set the server's time and tie it
// to the runner's clock.
void makeDeterministic(GameOptions& options) {
    options.web.settleMillis = 100;
    options.serverClockStart = kScriptedServerStart;
}

// Leaves one of three states: no server and an empty endpoint_ ("none", or a failed start), a
// remote endpoint_ with timeServer_ null, or the game's own server with its address in endpoint_.
void Game::startTimeServer() {
    if (options_.timeEndpoint == "none") return;
    if (!options_.timeEndpoint.empty()) {
        endpoint_ = options_.timeEndpoint;
        while (!endpoint_.empty() && endpoint_.back() == '/') endpoint_.pop_back();
        return;
    }
    web::TimeServerOptions serverOptions;
    // Asked in the same process, the server's threads answer only others (a browser showing
    // the privacy page): one is enough, started as the first of them connects.
    if (options_.askOwnServerInProcess) {
        serverOptions.threads = 1;
        serverOptions.startOnFirstConnection = true;
    }
    timeServer_ = std::make_unique<web::TimeServer>(serverOptions);
    // The clock is set before start(), so no request can be answered with the system's time first.
    if (options_.serverClockStart) {
        timeServer_->setTime(*options_.serverClockStart);
        timeServer_->followRunner();
    }
    std::string error;
    if (!timeServer_->start(&error)) {
        report() << "dicewall: the game's own time server cannot start (" << error << "); playing without server time\n";
        // Later code tests this pointer to learn whether there is a server, so one that failed to
        // start must not stay behind.
        timeServer_.reset();
        return;
    }
    // Read after start(), since the port is picked as the server starts.
    endpoint_ = timeServer_->baseUrl();
}

void Game::chooseLanguage() {
    std::string code = options_.language;
    if (code.empty()) code = content::systemLanguage();
    localisation_.setLanguage(code);
}

std::ostream& Game::report() const { return options_.report ? *options_.report : std::cerr; }

// The engine goes first because it holds pointers to the state and the services. The popper is
// stopped before its last reports are passed on, so none can arrive afterwards. The web client
// goes before the time server, which the in-process client refers to.
Game::~Game() {
    engine_.reset();
    state_.reset();
    if (desktopPopper_) {
        desktopPopper_->stop();
        desktopPopper_->passOnReports(report());
    }
    web_.reset();
    timeServer_.reset();
    dailyPrizes_.reset();
}

void Game::openSave() {
    if (options_.dataDir.empty()) save_ = store::openMemorySave();
    else save_ = store::openSave({options_.dataDir, options_.storeKey, options_.saveDurability, options_.saveFramesPerCommit}, report());
}

// The platform services are made anew with each run, over the save they keep their state in.
// An in-memory save has no folder for the reminders' icons; they show without.
// The icons are painted (by the window's picture code) as the first reminder shows.
services::IconFiles Game::paintedReminderIcons() {
    // The optional tells "not painted yet" from "nothing to paint": an in-memory save stores an
    // empty set here, which still counts as done.
    if (!reminderIcons_)
        reminderIcons_ = options_.dataDir.empty() ? services::IconFiles{} : reminderIcons(options_.dataDir / "icons", report());
    return *reminderIcons_;
}

void Game::makeServices() {
    adverts_ = std::make_unique<services::DesktopAdverts>(options_.adverts, *save_.guarded);
    // A popper from the options wins, and desktopPopper_ then stays null, which is why idle and
    // the destructor test it. The desktop's own is made once and kept across restarts.
    services::NotificationPopper* popper = options_.reminderPopper;
    if (!popper) {
        if (!desktopPopper_) desktopPopper_ = std::make_unique<services::BackgroundPopper>(services::makeDesktopPopper);
        popper = desktopPopper_.get();
    }
    auto clock = options_.wallClock ? options_.wallClock : services::DesktopNotifications::Clock(services::systemSeconds);
    notifications_ = std::make_unique<services::DesktopNotifications>(*save_.prefs, clock, popper, report(),
                                                                      [this] { return paintedReminderIcons(); });
    gameServices_ = std::make_unique<services::DesktopGameServices>();
    storeReview_ = std::make_unique<services::DesktopStoreReview>(*save_.guarded, clock);
}

// Needs the previous engine to be gone already, since the services and the state it pointed to are
// replaced here.
void Game::makeEngine() {
    makeServices();
    state_ = std::make_unique<GameState>();
    engine::EngineServices services;
    services.runState = state_.get();
    services.guardedPrefs = save_.guarded.get();
    services.prefs = save_.prefs.get();
    services.saveFrame = save_.frame.get();
    services.saveKept = save_.kept;
    services.audio = options_.audio;
    services.tables = &tables_;
    services.localisation = &localisation_;
    services.browser = &browser();
    // The game's web server serves its privacy policy too, unless the settings name another
    // site. The own server's address is one the game made, so it needs no parsing (nor libcurl).
    const bool ownServer = options_.privacySite.empty() && timeServer_;
    // A site from the settings comes first, then the game's own server, then the remote time
    // server's address.
    services.privacyPolicy = ownServer ? endpoint_ + "/privacy-policy/"
                                       : privacyPolicyAddress(options_.privacySite.empty() ? endpoint_ : options_.privacySite);
    // A replacement from the options is what the engine sees; the desktop's object is still made
    // and attached below, so adverts() stays usable.
    services.adverts = options_.advertService ? options_.advertService : adverts_.get();
    services.notifications = notifications_.get();
    services.gameServices = options_.gameServices ? options_.gameServices : gameServices_.get();
    services.storeReview = storeReview_.get();
    services.web = web_.get();
    services.timeEndpoint = endpoint_;
    services.missionCycleSeconds = options_.missionCycleSeconds;
    services.dailyPrizes = dailyPrizes_.get();
    services.preferences = &preferences();
    engine_ = options_.seed ? std::make_unique<engine::Engine>(services, *options_.seed)
                            : std::make_unique<engine::Engine>(services);
    if (options_.strict)
        engine_->setStrictReport([this](const std::string& fault) {
            report() << "dicewall: strict: " << fault << "\n";
            strictFaults_.push_back(fault);
        });
    // The desktop services attach once the engine exists, and the scenes are registered before
    // start() opens the loader by its index.
    adverts_->attach(*engine_);
    gameServices_->attach(*engine_);
    storeReview_->attach(*engine_);
    scenes::registerGame(*engine_);
}

void Game::start() { engine_->openFirstScene(scenes::kLoaderIndex); }

void Game::frame(double realSeconds) {
    // A NaN or infinity added once would spoil the sum for good, and a negative step would turn
    // the clock back; such values leave it alone. Sixty default frames add one second.
    if (std::isfinite(realSeconds) && realSeconds > 0) runnerClock_ += realSeconds;
    // Told before the engine's frame, so a request made during it is answered with this frame's
    // time.
    if (timeServer_) timeServer_->setRunnerClock(runnerClock_);
    engine_->frame(realSeconds);
    idle();
}

void Game::idle() {
    notifications_->deliverDue();
    if (desktopPopper_) desktopPopper_->passOnReports(report());
}

// The scene is tested before each frame, so none runs if it is already current, and once more
// after the last. With maxFrames at 0 this is a plain test.
bool Game::runUntilScene(std::string_view name, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (scene() && scene()->name() == name) return true;
        frame();
    }
    return scene() && scene()->name() == name;
}

void Game::quit() { engine_->quit(); }

// The time server, its clock and the preferences carry on; the services, state and engine are made
// anew. The engine is dropped before the save it points to.
void Game::restart() {
    quit();
    engine_.reset();
    // A new process: in-memory saves carry over as the phone's storage would; file saves reopen.
    if (!options_.dataDir.empty()) {
        // The old save is let go before the same folder is opened again, so the two are not open
        // side by side.
        save_ = {};
        openSave();
    }
    makeEngine();
    start();
}

}  // namespace dw::app
