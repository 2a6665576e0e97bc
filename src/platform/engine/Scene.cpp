#include "platform/engine/Scene.h"

#include <algorithm>
#include <iostream>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace dw::engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex), physics_(std::make_unique<Physics>()) {}

Scene::~Scene() {
    teardown();
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    objects_.push_back(object);
    newObjects_.push_back(object.get());
    if (parent) object->setParent(parent);
    return *object;
}

Object* Scene::instantiate(std::string_view templateName, Object* parent) {
    const TemplateBuilder* builder = engine_->findTemplate(templateName);
    if (!builder) {
        std::cerr << "dicewall: no template named '" << templateName << "'\n";
        return nullptr;
    }
    Object& root = (*builder)(*this, parent);
    wakeNewObjects();
    return &root;
}

void Scene::wakeNewObjects() {
    while (!newObjects_.empty()) {
        std::vector<Object*> batch;
        batch.swap(newObjects_);
        for (Object* o : batch) o->awakePending_ = false;
        for (Object* o : batch) {
            if (o->destroyed_ || !o->activeInHierarchy()) continue;
            auto& components = o->components_;
            for (size_t i = 0; i < components.size(); ++i)
                if (!components[i]->awoken_) {
                    components[i]->awoken_ = true;
                    components[i]->awake();
                }
            for (size_t i = 0; i < components.size(); ++i) {
                Component& c = *components[i];
                if (c.enabledHookCalled_ || !o->activeInHierarchy()) continue;
                c.enabledHookCalled_ = true;
                c.onEnable();
                if (!c.started_) queueStart(c);
            }
        }
    }
}

void Scene::destroy(Object& object, double delay) {
    destroys_.push_back({object.weak_from_this(), engine_->time() + delay});
}

Object* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name() == name) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::findWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) found.push_back(o.get());
    return found;
}

int Scene::countActiveWithTag(std::string_view tag) const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                          [&](auto& o) { return o->tag() == tag && o->activeInHierarchy(); }));
}

std::vector<Component*> Scene::componentsNamed(std::string_view typeName) const {
    std::vector<Component*> found;
    for (auto& o : objects_)
        if (!o->destroyed_)
            for (auto& c : o->components())
                if (c->typeName() == typeName) found.push_back(c.get());
    return found;
}

Camera* Scene::mainCamera() const {
    for (auto& o : objects_)
        if (o->activeInHierarchy())
            if (auto* camera = o->getComponent<Camera>()) return camera;
    return nullptr;
}

void Scene::runPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (c->started_ || !c->enabledHookCalled_ || !c->object_->activeInHierarchy()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

namespace {
template <class Hook>
void forEachLiveComponent(const std::vector<std::shared_ptr<Object>>& objects, Hook hook) {
    size_t count = objects.size();
    for (size_t i = 0; i < count; ++i) {
        Object* o = objects[i].get();
        if (!o->activeInHierarchy()) continue;
        const auto& components = o->components();
        for (size_t j = 0; j < components.size(); ++j) {
            Component& c = *components[j];
            if (c.hasStarted() && o->activeInHierarchy()) hook(c);
        }
    }
}
}  // namespace

void Scene::fixedUpdate() {
    forEachLiveComponent(objects_, [](Component& c) { c.fixedUpdate(); });
}

void Scene::update() {
    forEachLiveComponent(objects_, [](Component& c) { c.update(); });
}

void Scene::sendApplicationPause(bool paused) {
    forEachLiveComponent(objects_, [&](Component& c) { c.onApplicationPause(paused); });
}
void Scene::sendApplicationFocus(bool focused) {
    forEachLiveComponent(objects_, [&](Component& c) { c.onApplicationFocus(focused); });
}
void Scene::sendApplicationQuit() {
    forEachLiveComponent(objects_, [](Component& c) { c.onApplicationQuit(); });
}

// ---- timed sequences ----

void Scene::addSequence(Component& owner, Sequence::Handle handle) {
    auto running = std::make_unique<RunningSequence>();
    running->owner = &owner;
    running->handle = handle;
    arm(*running);
    sequences_.push_back(std::move(running));
}

void Scene::arm(RunningSequence& s) {
    s.armed = true;
    s.frame = engine_->frameCount();
    const WaitRequest& request = s.handle.promise().request;
    if (auto* game = std::get_if<wait::GameSeconds>(&request)) s.until = engine_->time() + game->seconds;
    if (auto* real = std::get_if<wait::RealSeconds>(&request)) s.until = engine_->realtime() + real->seconds;
}

bool Scene::readyToResume(RunningSequence& s) {
    constexpr double kSlack = 1e-9;  // frame times add up in floating point
    const WaitRequest& request = s.handle.promise().request;
    if (std::holds_alternative<wait::GameSeconds>(request)) return engine_->time() + kSlack >= s.until;
    if (std::holds_alternative<wait::RealSeconds>(request)) return engine_->realtime() + kSlack >= s.until;
    if (auto* until = std::get_if<wait::Until>(&request)) return until->done();
    return engine_->frameCount() > s.frame;
}

void Scene::resumeSequences() {
    size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (s->cancelled || !s->handle || s->handle.done() || !readyToResume(*s)) continue;
        resuming_ = s;
        s->handle.resume();
        resuming_ = nullptr;
        if (s->cancelled || s->handle.done()) {
            s->handle.destroy();
            s->handle = {};
            s->cancelled = true;
        } else {
            arm(*s);
        }
    }
    dropFinishedSequences();
}

void Scene::dropFinishedSequences() {
    std::erase_if(sequences_, [&](const std::unique_ptr<RunningSequence>& s) {
        if (s.get() == resuming_) return false;
        if (!s->cancelled && s->handle && !s->handle.done()) return false;
        if (s->handle) s->handle.destroy();
        return true;
    });
}

void Scene::stopSequencesOf(const Component& owner) {
    for (auto& s : sequences_) {
        if (s->owner != &owner || s->cancelled) continue;
        s->cancelled = true;
        if (s.get() != resuming_ && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

void Scene::stopSequencesOfObject(const Object& object) {
    for (auto& c : object.components()) stopSequencesOf(*c);
}

void Scene::forgetComponent(const Component& component) {
    std::erase(pendingStarts_, &component);
    stopSequencesOf(component);
}

// ---- destruction ----

void Scene::collectTree(Object& object, std::vector<Object*>& out) {
    out.push_back(&object);
    for (Object* child : object.children_) collectTree(*child, out);
}

void Scene::destroyNow(Object& object) {
    if (object.destroyed_) return;
    if (object.activeInHierarchy()) {
        // Deactivating first gives every active object in the tree its onDisable.
        bool wasActive = true;
        object.activeSelf_ = false;
        object.propagateActivation(wasActive);
    }
    std::vector<Object*> tree;
    collectTree(object, tree);
    for (Object* o : tree) o->destroyed_ = true;
    for (Object* o : tree)
        for (auto& c : o->components_) {
            forgetComponent(*c);
            if (c->awoken_) c->onDestroy();
        }
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
}

void Scene::endOfFrame() {
    dropFinishedSequences();
    bool destroyedAny = false;
    for (size_t i = 0; i < destroys_.size(); ++i) {
        if (destroys_[i].at > engine_->time() + 1e-9) continue;
        if (auto object = destroys_[i].object.lock()) {
            destroyNow(*object);
            destroyedAny = true;
        }
        destroys_[i].object.reset();
    }
    std::erase_if(destroys_, [](const PendingDestroy& d) { return d.object.expired(); });
    if (destroyedAny) {
        dropFinishedSequences();
        std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->destroyed_; });
    }
}

void Scene::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // Every active object is disabled first, so "when disabled" reactions run at teardown too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (o->parent_ == nullptr && o->activeInHierarchy()) {
            o->activeSelf_ = false;
            o->propagateActivation(true);
            o->activeSelf_ = true;
        }
    }
    for (auto& s : sequences_) {
        s->cancelled = true;
        if (s->handle && s.get() != resuming_) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        o->destroyed_ = true;
        for (auto& c : o->components_)
            if (c->awoken_) c->onDestroy();
    }
    pendingStarts_.clear();
    objects_.clear();
    physics_.reset();
}

}  // namespace dw::engine
