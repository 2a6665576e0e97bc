#pragma once
// The engine: the registry of scenes and templates, the current scene, time, input, the
// frame loop and the application's events. One frame, in order:
//   1. pending starts
//   2. fixed steps: 0.02 s of game time each (none while the time scale is 0), each
//      followed by the physics step and its trigger reactions
//   3. input (events queued since the last frame)
//   4. update
//   5. timed sequences resume, then web requests move on (a completed one resumes its
//      sequence in a later frame)
//   6. end of frame: objects made during the frame wake, destroys that are due, then a
//      quit or a requested scene load
//   7. the frame's store writes are committed to the save in one transaction (a save may
//      group several frames in one; see store::SaveConfig)
// Pause, focus changes, quit and scene changes commit at once too, so a kill of the game
// leaves the save as it was at the end of some frame, with every action whole.
// Game time = real time × time scale.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/RunState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sequence.h"

namespace dw::store {
class GuardedPrefs;
class Prefs;
class SaveFrame;
}  // namespace dw::store
namespace dw::content {
class TableLibrary;
class Localisation;
}  // namespace dw::content
namespace dw::services {
class SystemBrowser;
class AdvertService;
class NotificationService;
class GameServices;
class StoreReview;
class Preferences;
}  // namespace dw::services
namespace dw::web {
class WebClient;
}  // namespace dw::web
namespace dw::services {
class DailyPrizes;
}  // namespace dw::services

namespace dw::engine {

/// The one shared uniform random source of the game; seedable.
class Random {
public:
    explicit Random(std::uint32_t seed = std::random_device{}()) : generator_(seed) {}
    void seed(std::uint32_t seed) { generator_.seed(seed); }
    /// A uniform integer in [minInclusive, maxExclusive).
    int range(int minInclusive, int maxExclusive);
    /// A uniform real in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

private:
    std::mt19937 generator_;
};

/// Hears every sound played, so the window can make it audible.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(std::string_view clip) = 0;
};

using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<Object&(Scene&, Object* parent)>;

struct EngineServices {
    store::GuardedPrefs* guardedPrefs = nullptr;
    store::Prefs* prefs = nullptr;
    AudioSink* audio = nullptr;
    content::TableLibrary* tables = nullptr;        ///< the level tables of the assets
    content::Localisation* localisation = nullptr;  ///< the current language's words
    store::SaveFrame* saveFrame = nullptr;          ///< commits the stores' writes; none: they are not committed
    bool saveKept = true;                           ///< false: the save folder could not be used and this run's progress is not kept
    services::SystemBrowser* browser = nullptr;     ///< shows web pages; none: pages cannot be shown
    std::string privacyPolicy{};                    ///< address of the maker's privacy-policy page
    // Platform services; a missing one means the service is not there (no video ready, ...).
    services::AdvertService* adverts = nullptr;
    services::NotificationService* notifications = nullptr;
    services::GameServices* gameServices = nullptr;
    services::StoreReview* storeReview = nullptr;
    web::WebClient* web = nullptr;                 ///< web requests, polled once a frame
    std::string timeEndpoint{};                    ///< scheme, host and port of the time server; empty: none
    std::int32_t missionCycleSeconds = 86400;      ///< length of a mission cycle, server seconds
    services::DailyPrizes* dailyPrizes = nullptr;  ///< the daily-prize calendar; none: no daily prize
    RunState* runState = nullptr;                  ///< the game's state of this run; none: the engine keeps a bare one
    services::Preferences* preferences = nullptr;  ///< sound, language, full screen as the player chose; none: no settings panel
};

class Engine {
public:
    static constexpr double kFixedStep = 0.02;  ///< seconds of game time
    static constexpr int kMaxFixedStepsPerFrame = 10;

    explicit Engine(EngineServices services, std::uint32_t seed = std::random_device{}());
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // Registry.
    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    void registerTemplate(std::string name, TemplateBuilder builder);
    const TemplateBuilder* findTemplate(std::string_view name) const;
    std::optional<std::string> sceneNameAt(int buildIndex) const;
    /// Every registered scene and template by name, in the order of registration and by name.
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> templateNames() const;

    // Scenes. A load replaces the current scene at the end of the frame; when several are
    // asked for, the last one asked wins. Loads asked for by a scene being torn down are dropped.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Done, and the new scene active, after at least one more frame. An operation overtaken
    /// by a later load request never completes.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    /// Builds the scene at once (the application's first scene); from inside a frame or a
    /// hook it is an ordinary load.
    void openFirstScene(int buildIndex = 0);
    Scene* currentScene() const { return scene_.get(); }

    // The frame loop. A negative or non-finite frame time counts as 0; a frame asked for from
    // inside a frame is ignored.
    void frame(double realSeconds);

    // Time.
    double timeScale() const { return timeScale_; }
    /// A negative or non-finite scale stops the game.
    void setTimeScale(double scale);
    double deltaTime() const { return deltaTime_; }          ///< game seconds of this frame
    double unscaledDeltaTime() const { return realDelta_; }  ///< real seconds of this frame
    double fixedDeltaTime() const { return kFixedStep; }
    double time() const { return gameTime_; }      ///< game seconds since start
    double realtime() const { return realTime_; }  ///< real seconds since start
    long long frameCount() const { return frameCount_; }

    Input& input() { return input_; }
    Random& random() { return random_; }
    const EngineServices& services() const { return services_; }
    /// What this run of the game keeps: the game's own state, reached through its base.
    RunState& runState() const { return *services_.runState; }
    store::GuardedPrefs& guardedPrefs() const { return *services_.guardedPrefs; }
    store::Prefs& prefs() const { return *services_.prefs; }
    /// The web client, or null when the game runs without one.
    web::WebClient* web() const { return services_.web; }
    /// A sound is heard when the frame it was played in (or the next, when played between
    /// frames) ends, unless withdrawn before: a result the same frame overturned makes none.
    void playSound(std::string_view clip);
    void withdrawSound(std::string_view clip);

    // Application events.
    void pause(bool paused);
    void focus(bool focused);
    /// Quit: every component hears it, then the last scene is torn down. From inside a frame
    /// or a hook, the frame is finished first.
    void quit();
    bool hasQuit() const { return quit_; }

    // Strict mode (tests, `dicewall --strict`): a binding pressed or a message sent that
    // names nothing is told to the strict report, naming it; without a report it fails silently.
    using StrictReport = std::function<void(const std::string& fault)>;
    void setStrictReport(StrictReport report) { strictReport_ = std::move(report); }
    bool strict() const { return static_cast<bool>(strictReport_); }
    void reportStrictFault(const std::string& fault) const {
        if (strictReport_) strictReport_(fault);
    }

private:
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct LoadRequest {
        const SceneEntry* entry;
        std::shared_ptr<AsyncOperation> op;  ///< null for a plain load
        long long readyAfterFrame;
    };
    /// Marks the engine busy (a frame, a scene build, an event): scene swaps and a quit wait for it.
    class Busy;
    const SceneEntry* findScene(std::string_view name) const;
    void swapScene(const SceneEntry& entry);
    void runFixedSteps();
    /// True when it loaded a scene.
    bool runDueLoad();
    void finishQuit();
    void commitSave();

    std::unique_ptr<RunState> bareRunState_;  ///< stands in when the services bring no run state
    EngineServices services_;
    Random random_;
    Input input_;
    std::deque<SceneEntry> scenes_;  // a deque keeps requests' entries in place as scenes are added
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::unique_ptr<Scene> scene_;
    std::optional<LoadRequest> load_;

    double timeScale_ = 1;
    double deltaTime_ = 0, realDelta_ = 0;
    double gameTime_ = 0, realTime_ = 0, fixedAccumulator_ = 0;
    long long frameCount_ = 0;
    int busy_ = 0;
    std::vector<std::string> frameSounds_;  ///< played since the last frame ended, heard at the next end
    bool quit_ = false;
    bool quitPending_ = false;
    StrictReport strictReport_;
};

}  // namespace dw::engine
