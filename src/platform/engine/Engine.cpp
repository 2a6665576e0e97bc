#include "platform/engine/Engine.h"

#include <iostream>

#include "platform/engine/Physics.h"

namespace dw::engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator_);
}

Engine::Engine(EngineServices services, std::uint32_t seed) : services_(services), random_(seed) {}

Engine::~Engine() {
    if (scene_) scene_->teardown();
}

void Engine::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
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
    pendingLoad_ = entry;
}

void Engine::loadScene(int buildIndex) {
    if (auto name = sceneNameAt(buildIndex)) loadScene(*name);
    else std::cerr << "dicewall: no scene at build index " << buildIndex << "\n";
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (const SceneEntry* entry = findScene(name)) asyncLoad_ = AsyncLoad{entry, op, frameCount_ + 1};
    else std::cerr << "dicewall: no scene named '" << name << "'\n";
    return op;
}

void Engine::openFirstScene(int buildIndex) {
    auto name = sceneNameAt(buildIndex);
    if (!name) {
        std::cerr << "dicewall: no scene at build index " << buildIndex << "\n";
        return;
    }
    swapScene(*findScene(*name));
}

void Engine::swapScene(const SceneEntry& entry) {
    if (scene_) scene_->teardown();
    scene_.reset();
    scene_ = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);
    entry.builder(*scene_);
    scene_->wakeNewObjects();
}

void Engine::frame(double realSeconds) {
    if (!scene_ || quit_) return;
    ++frameCount_;
    realDelta_ = realSeconds;
    realTime_ += realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    gameTime_ += deltaTime_;

    scene_->runPendingStarts();
    runFixedSteps();
    input_.beginFrame();
    scene_->runPendingStarts();
    scene_->update();
    scene_->resumeSequences();
    scene_->endOfFrame();

    if (asyncLoad_ && frameCount_ >= asyncLoad_->readyAfterFrame) {
        AsyncLoad load = *asyncLoad_;
        asyncLoad_.reset();
        pendingLoad_ = nullptr;
        swapScene(*load.entry);
        load.op->complete();
    } else if (pendingLoad_) {
        const SceneEntry* entry = pendingLoad_;
        pendingLoad_ = nullptr;
        asyncLoad_.reset();
        swapScene(*entry);
    }
}

void Engine::runFixedSteps() {
    constexpr double kSlack = 1e-9;
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    while (fixedAccumulator_ + kSlack >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
        scene_->runPendingStarts();
        scene_->fixedUpdate();
        scene_->physics().step(static_cast<float>(kFixedStep));
    }
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0;  // fell behind: drop it
}

void Engine::pause(bool paused) {
    if (scene_) scene_->sendApplicationPause(paused);
}

void Engine::focus(bool focused) {
    if (scene_) scene_->sendApplicationFocus(focused);
}

void Engine::quit() {
    if (quit_) return;
    quit_ = true;
    if (!scene_) return;
    scene_->sendApplicationQuit();
    scene_->teardown();
    scene_.reset();
}

}  // namespace dw::engine
