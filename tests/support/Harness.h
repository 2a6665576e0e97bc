#pragma once
// Scenario tests drive the whole game: a game on an in-memory save (or a temporary folder),
// a seeded random source, the fake clock of the console, and the console's own commands
// for pointer, buttons and reading values. The game runs in strict mode: a button, pop-up
// close or message that names nothing fails the test, naming it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Game.h"
#include "console/Console.h"
#include "core/GameState.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::test {

class Harness {
public:
    struct Options {
        std::filesystem::path dataDir;  ///< empty: an in-memory save
        std::uint32_t seed = 7;
        bool startInMainScene = true;
        std::string privacySite;  ///< scheme and host of the privacy-policy page
        /// False: a player past the first-run guidance who has answered the advert consent,
        /// so the game runs from the first frame. True: a new installation.
        bool firstRun = false;
        services::AdvertMode adverts = services::AdvertMode::Fake;
        services::AdvertService* advertService = nullptr;  ///< replaces the desktop's; outlives the harness
        services::GameServices* gameServices = nullptr;    ///< replaces the desktop's; outlives the harness
        /// As the time_endpoint setting; "none" by default, so only the tests that ask for
        /// it run the game's own time server ("").
        std::string timeEndpoint = "none";
        std::string language = "en";                    ///< the language setting: "en" or "ru"
        services::SystemBrowser* browser = nullptr;     ///< shows web pages; none: requests are only recorded
        app::PlayerPreferences* preferences = nullptr;  ///< the player's choices; none: the game's own, in memory
        engine::AudioSink* audio = nullptr;             ///< hears the sounds as the window would; outlives the harness
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();
    /// Options for a game left in the loader scene, before the main scene has loaded.
    static Options inLoader() {
        Options o;
        o.startInMainScene = false;
        return o;
    }
    /// A game with its own time server on loopback, starting at 2026-01-01-00-00-00.
    static Options withTimeServer() {
        Options o;
        o.timeEndpoint = "";
        return o;
    }
    static Options onDisk(std::filesystem::path dir) {
        Options o;
        o.dataDir = std::move(dir);
        return o;
    }
    /// Options for a new installation: the consent question and the tutorial come first.
    static Options newPlayer() {
        Options o;
        o.firstRun = true;
        return o;
    }

    /// The reminders the desktop would have shown, in order; and the wall clock they fall due on.
    struct ShownReminders : services::NotificationPopper {
        bool show(const services::Notification& n) override {
            shown.push_back(n);
            return true;
        }
        std::vector<services::Notification> shown;
    };
    ShownReminders reminders;
    std::int64_t wallSeconds = 1767225600;  ///< seconds since 1970: 2026-01-01 00:00:00 UTC

    app::Game& game() { return *game_; }
    engine::Engine& engine() { return game_->engine(); }
    /// The shared values of the run under way.
    GameState& state() { return game_->state(); }
    engine::Scene& scene() { return *game_->scene(); }
    store::GuardedPrefs& store() { return game_->store(); }
    store::Prefs& prefs() { return game_->prefs(); }

    /// Runs console lines (several separated by newlines); fails the test on any error or
    /// failed expectation, naming the line.
    void run(const std::string& script);
    /// The console's printed value of a selector ("ResourcesController.gold", "slot:3").
    std::string read(const std::string& selector);
    void frames(int count);
    app::Console& console() { return *console_; }
    /// Runs frames until `seconds` of real time have passed.
    void wait(double seconds);
    /// The console's exit code for a script, and what it printed.
    int runExpectingCode(const std::string& script, std::string* printed = nullptr);

    /// The first component of type T in the current scene.
    template <class T>
    T& component() {
        auto all = scene().componentsOfType<T>();
        if (all.empty()) throw std::runtime_error("no such component in scene " + scene().name());
        return *all.front();
    }
    /// Restarts the application on the same save, and runs it into the main scene.
    void restart();
    void enterMainScene();

private:
    /// Fails the test for each fault the strict mode met since the last look.
    void expectNoStrictFaults();

    Options options_;
    std::ostringstream out_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Console> console_;
};

}  // namespace dw::test
