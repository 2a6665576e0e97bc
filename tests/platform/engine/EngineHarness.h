#pragma once
// A small engine harness for the engine's own tests: an engine over in-memory stores, a
// log every hook writes to, and a recording component whose hooks can be given extra work.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"
#include "platform/store/GuardedPrefs.h"

namespace dw::engine::test {

using Lines = std::vector<std::string>;

/// What happened, in order. `only` keeps the hooks a test is about; fixed updates, which most
/// frames carry, are only kept when asked for.
class Log {
public:
    void add(std::string line) {
        // The hook is the word after the name: "Wall.trigger(Walker)" and "Wall.step2" are kept by
        // "trigger" and "step".
        std::string hook = line.substr(line.find('.') + 1);
        hook = hook.substr(0, hook.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        bool kept = keep_.empty() ? hook != "fixedUpdate" : keep_.contains(hook);
        if (kept) lines_.push_back(std::move(line));
    }
    void only(std::set<std::string> hooks) { keep_ = std::move(hooks); }
    const Lines& lines() const { return lines_; }
    /// Everything logged so far, leaving the log empty.
    Lines take() { return std::exchange(lines_, {}); }

private:
    Lines lines_;
    std::set<std::string> keep_;
};

/// Logs "<name>.<hook>" for every hook; `then(hook, work)` runs work after logging it.
class Recorder : public Component {
    DW_COMPONENT(Recorder)
public:
    Recorder(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}

    Recorder& then(const std::string& hook, std::function<void()> work) {
        work_[hook] = std::move(work);
        return *this;
    }
    const std::string& name() const { return name_; }
    void note(const std::string& what) { log_->add(name_ + "." + what); }

    void awake() override { hook("awake"); }
    void onEnable() override { hook("enable"); }
    void start() override { hook("start"); }
    void fixedUpdate() override { hook("fixedUpdate"); }
    void update() override { hook("update"); }
    void onDisable() override { hook("disable"); }
    void onDestroy() override { hook("destroy"); }
    void onTriggerEnter(Collider& other) override { hook("trigger(" + other.object().name() + ")", "trigger"); }
    void onApplicationPause(bool paused) override { hook(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { hook(focused ? "focus" : "blur"); }
    void onApplicationQuit() override { hook("quit"); }

private:
    void hook(const std::string& what, const std::string& workKey = {}) {
        note(what);
        auto it = work_.find(workKey.empty() ? what : workKey);
        if (it != work_.end()) it->second();
    }

    Log* log_;
    std::string name_;
    std::map<std::string, std::function<void()>> work_;
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;  ///< a frame time that adds up exactly

    /// Registers a scene and opens it as the first one.
    Scene& open(SceneBuilder build, const std::string& name = "First", int buildIndex = 0) {
        engine.registerScene(name, buildIndex, std::move(build));
        engine.openFirstScene(buildIndex);
        return scene();
    }
    Scene& scene() const { return *engine.currentScene(); }
    void frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.frame(seconds);
    }
    /// An object carrying one recorder named after it.
    Recorder& recorded(Scene& s, const std::string& name, Object* parent = nullptr) {
        return s.createObject(name, parent).addComponent<Recorder>(log, name);
    }

    // Declared first so that it outlives the engine's teardown, which still logs.
    Log log;
    store::SaveFiles save = store::openMemorySave();
    Engine engine{EngineServices{save.guarded.get(), save.prefs.get(), nullptr}, 1234};
};

}  // namespace dw::engine::test
