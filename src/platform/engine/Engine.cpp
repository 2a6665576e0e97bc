/*
 * Drives the game: a frame turns real seconds into game time and takes the current scene through
 * its starts, fixed steps, input, update, sequences and end-of-frame work. Scene loads wait in a
 * single slot, which a later request overwrites, until the frame's hooks have returned. A quit
 * asked for while the engine is busy waits in the same way. Store writes are committed after the
 * work that made them, teardown included.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "platform/engine/Physics.h"
#include "platform/store/GuardedPrefs.h"
#include "platform/web/WebClient.h"

namespace dw::engine {

int Random::range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives its lower bound and draws nothing. The distribution
    // includes both ends, hence the - 1 below: range(0, 6) gives 0 to 5.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
}

float Random::range(float minInclusive, float maxInclusive) {
    // Written as a negation so that a NaN bound also returns here, since the distribution needs
    // ordered bounds.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator_);
}

// A count rather than a flag, so an event raised inside a frame can nest without ending the outer
// hold early. The destructor releases it on every way out of the block.
class Engine::Busy {
public:
    explicit Busy(Engine& engine) : engine_(engine) { ++engine_.busy_; }
    ~Busy() { --engine_.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Engine& engine_;
};

Engine::Engine(EngineServices services, std::uint32_t seed) : services_(std::move(services)), random_(seed) {
    // After this constructor the run state pointer is set either way, which runState() relies on
    // when it dereferences it.
    if (services_.runState) return;
    bareRunState_ = std::make_unique<RunState>();
    services_.runState = bareRunState_.get();
}

Engine::~Engine() {
    // Teardown comes before the commit so that what the closing hooks write is saved too.
    if (scene_) scene_->teardown();
    commitSave();
}

void Engine::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> names;
    for (const SceneEntry& entry : scenes_) names.push_back(entry.name);
    return names;
}

std::vector<std::string> Engine::templateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : templates_) names.push_back(name);
    return names;
}

void Engine::registerTemplate(std::string name, TemplateBuilder builder) { templates_[std::move(name)] = std::move(builder); }

const TemplateBuilder* Engine::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

const Engine::SceneEntry* Engine::findScene(std::string_view name) const {
    for (auto& entry : scenes_)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::optional<std::string> Engine::sceneNameAt(int buildIndex) const {
    for (auto& entry : scenes_)
        if (entry.buildIndex == buildIndex) return entry.name;
    return std::nullopt;
}

void Engine::loadScene(std::string_view name) {
    const SceneEntry* entry = findScene(name);
    if (!entry) {
        std::cerr << "dicewall: no scene named '" << name << "'\n";
        return;
    }
    // Frame 0 makes the request due at the next end-of-frame check. Overwriting the slot drops an
    // earlier request along with its operation.
    load_ = LoadRequest{entry, nullptr, 0};
}

void Engine::loadScene(int buildIndex) {
    if (auto name = sceneNameAt(buildIndex)) loadScene(*name);
    else std::cerr << "dicewall: no scene at build index " << buildIndex << "\n";
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    // Asked for during frame 10, this is due at the end of frame 11, so the caller's scene gets at
    // least one more full frame.
    if (const SceneEntry* entry = findScene(name)) load_ = LoadRequest{entry, op, frameCount_ + 1};
    else std::cerr << "dicewall: no scene named '" << name << "'\n";
    return op;
}

void Engine::openFirstScene(int buildIndex) {
    auto name = sceneNameAt(buildIndex);
    if (!name) {
        std::cerr << "dicewall: no scene at build index " << buildIndex << "\n";
        return;
    }
    if (busy_ > 0) {
        loadScene(*name);  // swapping now would pull the scene from under the running hooks
        return;
    }
    {
        Busy busy(*this);
        swapScene(*findScene(*name));
    }
    commitSave();
    if (quitPending_) finishQuit();
}

// The order matters: requests are cleared after the old teardown, whose hooks may file some, but
// before the build, so a load asked for by the new scene's own hooks survives. A quit from the
// teardown stops here with no scene.
void Engine::swapScene(const SceneEntry& entry) {
    if (scene_) {
        scene_->teardown();
        scene_.reset();
        commitSave();  // the outgoing scene's writes, before the next scene reads them
    }
    load_.reset();  // the outgoing scene's last wishes
    if (quit_) return;
    scene_ = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);
    scene_->build(entry.builder);
}

void Engine::setTimeScale(double scale) { timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0; }

void Engine::frame(double realSeconds) {
    if (!scene_ || quit_ || busy_ > 0) return;
    if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
    bool swapped = false;
    {
        Busy busy(*this);
        ++frameCount_;
        realDelta_ = realSeconds;
        realTime_ += realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        gameTime_ += deltaTime_;

        scene_->runPendingStarts();
        runFixedSteps();
        input_.beginFrame();
        // A second pass, for components enabled by the fixed steps or the input, so that they
        // start before their first update.
        scene_->runPendingStarts();
        scene_->update();
        scene_->resumeSequences();
        if (services_.web) services_.web->poll();
        scene_->endOfFrame();
        // A pending quit wins over a load: no scene is built just to be torn down.
        if (!quitPending_) swapped = runDueLoad();
    }
    // The list is emptied before playing, so a sound added meanwhile waits for the next frame.
    // Without a sink the sounds are dropped.
    for (const std::string& clip : std::exchange(frameSounds_, {}))
        if (services_.audio) services_.audio->play(clip);
    if (swapped) commitSave();  // the new scene's first writes go out at once too
    else if (services_.saveFrame) services_.saveFrame->frameEnded();
    if (quitPending_) finishQuit();
}

void Engine::playSound(std::string_view clip) { frameSounds_.emplace_back(clip); }

void Engine::withdrawSound(std::string_view clip) {
    auto played = std::find(frameSounds_.rbegin(), frameSounds_.rend(), clip);
    // The search runs backwards, so the latest play of the clip goes and earlier ones stay. A
    // reverse iterator's base is one past its element, hence the step before converting.
    if (played != frameSounds_.rend()) frameSounds_.erase(std::next(played).base());
}

bool Engine::runDueLoad() {
    if (!load_ || frameCount_ < load_->readyAfterFrame) return false;
    // Copied and cleared first because the swap resets the slot and the new scene may fill it
    // again; the copy keeps the operation alive until it is completed.
    LoadRequest load = *load_;
    load_.reset();
    swapScene(*load.entry);
    if (load.op) load.op->complete();
    return true;
}

void Engine::runFixedSteps() {
    // Repeated subtraction of 0.02 leaves rounding errors; the slack stops a step that is due from
    // slipping to the next frame.
    constexpr double kSlack = 1e-9;
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // The remainder carries over: 0.05 s of game time runs two steps and leaves 0.01 for the next
    // frame.
    while (fixedAccumulator_ + kSlack >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
        scene_->runPendingStarts();
        scene_->fixedUpdate();
        scene_->physics().step(static_cast<float>(kFixedStep));
    }
    // A frame of 1 s runs ten steps, 0.2 s, and discards the other 0.8, so a long stall does not
    // burden later frames.
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0;  // fell behind: drop it
}

void Engine::pause(bool paused) {
    if (!scene_ || quit_) return;
    {
        Busy busy(*this);
        scene_->sendApplicationPause(paused);
    }
    commitSave();
    if (quitPending_) finishQuit();
}

void Engine::focus(bool focused) {
    if (!scene_ || quit_) return;
    {
        Busy busy(*this);
        scene_->sendApplicationFocus(focused);
    }
    commitSave();
    if (quitPending_) finishQuit();
}

void Engine::quit() {
    if (quit_) return;
    // Set at once, so further frames and events are refused even while the teardown still waits.
    quit_ = true;
    quitPending_ = true;
    if (busy_ == 0) finishQuit();
}

void Engine::finishQuit() {
    quitPending_ = false;
    load_.reset();
    if (!scene_) return;
    // Held while the quit hooks run, so a frame asked for from one of them is ignored.
    Busy busy(*this);
    scene_->sendApplicationQuit();
    scene_->teardown();
    scene_.reset();
    commitSave();
}

void Engine::commitSave() {
    if (services_.saveFrame) services_.saveFrame->commit();
}

}  // namespace dw::engine
