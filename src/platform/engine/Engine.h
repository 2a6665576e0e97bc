#pragma once
// The engine: the registry of scenes and templates, the current scene, time, input, the
// frame loop and the application's events. One frame, in order:
//   1. pending starts
//   2. fixed steps: 0.02 s of game time each (none while the time scale is 0), each
//      followed by the physics step and its trigger reactions
//   3. input (events queued since the last frame)
//   4. update
//   5. timed sequences resume
//   6. end of frame: destroys that are due, then a requested scene load
// Game time = real time × time scale.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sequence.h"

namespace dw::store {
class GuardedPrefs;
class Prefs;
}  // namespace dw::store
namespace dw::content {
class TableLibrary;
class Localisation;
}  // namespace dw::content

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
    content::TableLibrary* tables = nullptr;       ///< the level tables of the assets
    content::Localisation* localisation = nullptr;  ///< the current language's words
};

class Engine {
public:
    static constexpr double kFixedStep = 0.02;   ///< seconds of game time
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

    // Scenes. A load replaces the current scene at the end of the frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Done, and the new scene active, after at least one more frame.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    /// Builds the scene at once (the application's first scene).
    void openFirstScene(int buildIndex = 0);
    Scene* currentScene() const { return scene_.get(); }

    // The frame loop.
    void frame(double realSeconds);

    // Time.
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    double deltaTime() const { return deltaTime_; }           ///< game seconds of this frame
    double unscaledDeltaTime() const { return realDelta_; }   ///< real seconds of this frame
    double fixedDeltaTime() const { return kFixedStep; }
    double time() const { return gameTime_; }                 ///< game seconds since start
    double realtime() const { return realTime_; }             ///< real seconds since start
    long long frameCount() const { return frameCount_; }

    Input& input() { return input_; }
    Random& random() { return random_; }
    const EngineServices& services() const { return services_; }
    store::GuardedPrefs& guardedPrefs() const { return *services_.guardedPrefs; }
    store::Prefs& prefs() const { return *services_.prefs; }
    void playSound(std::string_view clip) {
        if (services_.audio) services_.audio->play(clip);
    }

    // Application events.
    void pause(bool paused);
    void focus(bool focused);
    /// Quit: every component hears it, then the last scene is torn down.
    void quit();
    bool hasQuit() const { return quit_; }

private:
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    const SceneEntry* findScene(std::string_view name) const;
    void swapScene(const SceneEntry& entry);
    void runFixedSteps();

    EngineServices services_;
    Random random_;
    Input input_;
    std::vector<SceneEntry> scenes_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::unique_ptr<Scene> scene_;

    const SceneEntry* pendingLoad_ = nullptr;
    struct AsyncLoad {
        const SceneEntry* entry;
        std::shared_ptr<AsyncOperation> op;
        long long readyAfterFrame;
    };
    std::optional<AsyncLoad> asyncLoad_;

    double timeScale_ = 1;
    double deltaTime_ = 0, realDelta_ = 0;
    double gameTime_ = 0, realTime_ = 0, fixedAccumulator_ = 0;
    long long frameCount_ = 0;
    bool quit_ = false;
};

}  // namespace dw::engine
