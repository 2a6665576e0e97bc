#pragma once
// One run of the game: the save, the engine with the game's scenes, and the services the
// game reaches through it. A restart is a new run on the same save: class-wide values back
// to their initial values, the loader scene first.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/content/Localisation.h"
#include "platform/content/TableLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/services/DesktopAdverts.h"
#include "platform/store/GuardedPrefs.h"

namespace dw::app {

struct GameOptions {
    std::filesystem::path dataDir;      ///< where the save lives; empty: an in-memory save
    std::string storeKey;               ///< sealing key in hex, or empty for the key file
    std::optional<std::uint32_t> seed;  ///< the random source's seed; none: random
    engine::AudioSink* audio = nullptr;
    std::ostream* report = nullptr;     ///< where save problems are told; stderr when none
    std::string language;               ///< "en", "ru", or empty for the system's locale
    services::AdvertMode adverts = services::AdvertMode::Fake;  ///< how rewarded videos play
    services::AdvertService* advertService = nullptr;  ///< replaces the desktop's (tests); outlives the game
};

class Game {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& engine() { return *engine_; }
    store::GuardedPrefs& store() { return *save_.guarded; }
    store::Prefs& prefs() { return *save_.prefs; }
    engine::Scene* scene() { return engine_ ? engine_->currentScene() : nullptr; }
    content::TableLibrary& tables() { return tables_; }
    content::Localisation& localisation() { return localisation_; }
    services::DesktopAdverts& adverts() { return *adverts_; }

    /// Opens the loader scene, as a phone starts the application.
    void start();
    void frame(double realSeconds = kFrameSeconds);
    /// Runs frames until the named scene is current, at most `maxFrames`; false if it never came.
    bool runUntilScene(std::string_view name, int maxFrames = 600);
    void quit();
    void restart();

private:
    void openSave();
    void chooseLanguage();
    void makeEngine();
    void makeServices();

    GameOptions options_;
    store::SaveFiles save_;
    content::TableLibrary tables_;
    content::Localisation localisation_;
    std::unique_ptr<services::DesktopAdverts> adverts_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace dw::app
