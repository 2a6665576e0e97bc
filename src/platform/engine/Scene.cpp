#include "platform/engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace dw::engine {

namespace {
// Ten additions of 0.1 give 0.9999999999999999, so without the slack a wait of 1.0 begun at 0
// would last one frame too long.
constexpr double kTimeSlack = 1e-9;  // frame times add up in floating point

void destroyHandle(Sequence::Handle& handle) {
    // Cleared first: the frame's locals may stop sequences again as they go.
    if (auto h = std::exchange(handle, {})) h.destroy();
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex), physics_(std::make_unique<Physics>()) {}

// teardown spares the handle of a sequence that is running and returns at once when called again,
// so the loop takes whatever handles are left. Those already destroyed are null and are passed
// over.
Scene::~Scene() {
    teardown();
    for (auto& s : sequences_) destroyHandle(s->handle);
}

// While building_ is set wakeNewObjects returns at once, so templates instantiated inside the
// builder also wait and wake with the rest.
void Scene::build(const std::function<void(Scene&)>& builder) {
    building_ = true;
    builder(*this);
    building_ = false;
    wakeNewObjects();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    // Serials start at 1 and grow in the order objects_ is filled. listed and remake rely on this:
    // they append in that order and never sort.
    object->serial_ = ++objectsMade_;
    objects_.push_back(object);
    structureChanged();
    newObjects_.push_back(object.get());
    if (parent) object->setParent(parent);
    return *object;
}

// An unknown name gives null. Outside a build or teardown the new active objects are enabled
// before this returns, even when an awake hook calls it, because wakeNewObjects has by then
// swapped its own batch out of the queue.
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

void Scene::wakeWaiting() {
    if (building_ || tornDown_) return;
    while (!newObjects_.empty()) {
        std::vector<Object*> batch;
        batch.swap(newObjects_);
        for (Object* o : batch) o->awakePending_ = false;
        for (Object* o : batch)
            if (o->activeInHierarchy()) o->enableComponents();
    }
}

// Just records the request, with a weak reference that doesn't keep the object alive. At game time
// 12.0 a delay of 0.5 falls due at 12.5, while a zero or negative delay falls due at the end of
// this frame. An object of another scene is ignored.
void Scene::destroy(Object& object, double delay) {
    if (&object.scene() != this) return;
    if (!(delay > 0)) delay = 0;  // also a delay that is not a number
    destroys_.push_back({object.weak_from_this(), engine_->time() + delay});
}

// Inactive objects count too; among equal names the one created first wins.
Object* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name() == name) return o.get();
    return nullptr;
}

// Compares addresses and never follows the argument, so the pointer may be null or belong to an
// object already freed.
bool Scene::holds(const Object* object) const {
    return object && std::any_of(objects_.begin(), objects_.end(),
                                 [&](const std::shared_ptr<Object>& o) { return o.get() == object && !o->destroyed_; });
}

std::vector<Object*> Scene::findWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag() == tag) found.push_back(o.get());  // the flag first: pools hold many put away
    return found;
}

int Scene::countActiveWithTag(std::string_view tag) const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                          [&](auto& o) { return o->activeInHierarchy() && o->tag() == tag; }));
}

namespace {
// A component's place in a walk: its object's serial, then its index on the object.
constexpr int kIndexBits = 24;
// Serial 3 with index 2 gives 3 * 16777216 + 2 = 50331650, so every component of object 3 sorts
// before those of object 4. An index must stay below 2^24 or it would spill into the serial.
std::uint64_t placeOf(const Object& object, size_t index) { return (object.serial() << kIndexBits) | index; }
using Entry = std::pair<std::uint64_t, Component*>;
bool before(const Entry& entry, std::uint64_t place) { return entry.first < place; }
}  // namespace

bool Scene::Listed::holds(const Component& component) {
    // Inserts false for a class not met before; `asked` is true just then, and isOne is called
    // once to replace the placeholder.
    auto [answer, asked] = byClass.try_emplace(&typeid(component));
    if (asked) answer->second = isOne(&component);
    return answer->second;
}

const std::vector<std::pair<std::uint64_t, Component*>>& Scene::listed(std::type_index type,
                                                                       bool (*isOne)(const Component*)) const {
    // The returned reference survives later insertions, since an unordered_map doesn't move its
    // elements when it grows.
    auto [it, made] = listed_.try_emplace(type);
    Listed& list = it->second;
    if (!made) return list.components;
    list.isOne = isOne;
    for (auto& o : objects_)
        for (size_t j = 0; j < o->components_.size(); ++j)
            if (list.holds(*o->components_[j])) list.components.emplace_back(placeOf(*o, j), o->components_[j].get());
    return list.components;
}

void Scene::componentAttached(Component& component, size_t index) {
    const std::uint64_t place = placeOf(component.object(), index);
    for (auto& [type, list] : listed_) {
        if (!list.holds(component)) continue;
        auto& components = list.components;
        // Inserting at the sorted position keeps the order a fresh scan would give, even when an
        // older object gains a component after newer objects exist.
        components.insert(std::lower_bound(components.begin(), components.end(), place, before), {place, &component});
    }
    structureChanged();
}

std::vector<Component*> Scene::componentsNamed(std::string_view typeName) const {
    std::vector<Component*> found;
    for (auto& o : objects_)
        if (!o->destroyed_)
            for (auto& c : o->components())
                if (c->typeName() == typeName) found.push_back(c.get());
    return found;
}

// Takes the first active object, in creation order, that has a camera; null when there is none.
Camera* Scene::mainCamera() const {
    for (auto& o : objects_)
        if (o->activeInHierarchy())
            if (auto* camera = o->getComponent<Camera>()) return camera;
    return nullptr;
}

void Scene::runWaitingStarts() {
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

void Scene::remake(Walk& walk) {
    walk.live.clear();
    walk.cleared = false;
    for (auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (size_t j = 0; j < o->components_.size(); ++j)
            if (!(o->components_[j].get()->*walk.skips)) walk.live.emplace_back(placeOf(*o, j), o->components_[j].get());
    }
    walk.madeAt = structure_;
    ++walk.edits;
}

// The entries of an object sit together; only their places are compared, so an entry of an
// object already freed (left until the next remake) is never touched.
void Scene::activityChanged(Object& object) {
    for (Walk* walk : {&fixedWalk_, &updateWalk_}) {
        if (!walk->running && walk->madeAt != structure_) continue;  // made anew before its next walk anyway
        auto& live = walk->live;
        auto first = std::lower_bound(live.begin(), live.end(), placeOf(object, 0), before);
        auto last = first;  // past the object's few entries
        while (last != live.end() && last->first < placeOf(object, 0) + (std::uint64_t{1} << kIndexBits)) ++last;
        first = live.erase(first, last);
        if (object.activeInHierarchy()) {
            joining_.clear();
            for (size_t j = 0; j < object.components_.size(); ++j)
                if (!(object.components_[j].get()->*walk->skips)) joining_.emplace_back(placeOf(object, j), object.components_[j].get());
            live.insert(first, joining_.begin(), joining_.end());
        }
        ++walk->edits;
    }
}

// Objects made during the walk join from the next one (their components have not started);
// objects are only freed at the end of the frame, so the pointers stay good while hooks
// hide, show or destroy them.
// An entry that leaves during the walk is cleared where it stands and the list closed up
// once the walk is over, so a walk costs the same however many leave.
template <bool Component::*Skips, class Hook>
void Scene::runWalk(Walk& walk, Hook hook) {
    if (walk.madeAt != structure_) remake(walk);
    if (walk.running) return walkLive<Skips>(walk, hook);  // a walk within a hook of the same walk
    walk.running = true;
    walkLive<Skips>(walk, hook);
    walk.running = false;
    if (std::exchange(walk.cleared, false)) std::erase_if(walk.live, [](const Entry& e) { return e.second == nullptr; });
}

// The list moves or changes only with an edit, which counts up `edits`: it is looked up again
// only then.
template <bool Component::*Skips, class Hook>
void Scene::walkLive(Walk& walk, Hook hook) {
    auto& live = walk.live;
    Entry* at = live.data();
    Entry* end = at + live.size();
    std::uint64_t edits = walk.edits;
    while (at != end) {
        auto [place, c] = *at;
        if (c && (c->*Skips || !c->object_->activeInHierarchy())) {  // an empty hook, or a destroyed object
            at->second = nullptr;
            walk.cleared = true;
        } else if (c && c->started_) {
            hook(*c);
            if (walk.edits != edits) {
                edits = walk.edits;
                end = live.data() + live.size();
                at = std::upper_bound(live.data(), end, place, [](std::uint64_t p, const Entry& e) { return p < e.first; });
                continue;
            }
        }
        ++at;
    }
}

template <class Hook>
void Scene::forEachEnabledComponent(Hook hook) {
    // Objects made by a hook fall beyond this count and miss the event.
    size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        Object* o = objects_[i].get();
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component& c = *o->components_[j];
            if (c.enabledHookCalled_ && o->activeInHierarchy()) hook(c);
        }
    }
}

void Scene::fixedUpdate() {
    runWalk<&Component::skipsFixedUpdate_>(fixedWalk_, [](Component& c) { c.fixedUpdate(); });
}

void Scene::update() {
    runWalk<&Component::skipsUpdate_>(updateWalk_, [](Component& c) { c.update(); });
}

// Application events reach every enabled component, started or not.
void Scene::sendApplicationPause(bool paused) {
    forEachEnabledComponent([&](Component& c) { c.onApplicationPause(paused); });
}
void Scene::sendApplicationFocus(bool focused) {
    forEachEnabledComponent([&](Component& c) { c.onApplicationFocus(focused); });
}
void Scene::sendApplicationQuit() {
    forEachEnabledComponent([](Component& c) { c.onApplicationQuit(); });
}

// ---- timed sequences ----

void Scene::addSequence(Component& owner, Sequence::Handle handle) {
    auto running = std::make_unique<RunningSequence>();
    running->owner = &owner;
    ++owner.object_->sequencesHeld_;
    running->handle = handle;
    if (!handle || handle.done()) sequencesEnded_ = true;
    arm(*running);
    sequences_.push_back(std::move(running));
}

// Timed waits count from now, not from when the last one was due: a 0.5 wait armed at 2.52 ends at
// 3.02 even if the previous one was due at 2.5.
void Scene::arm(RunningSequence& s) {
    s.armed = true;
    s.frame = engine_->frameCount();
    const WaitRequest& request = s.handle.promise().request;
    if (auto* game = std::get_if<wait::GameSeconds>(&request)) s.until = engine_->time() + game->seconds;
    if (auto* real = std::get_if<wait::RealSeconds>(&request)) s.until = engine_->realtime() + real->seconds;
}

bool Scene::readyToResume(RunningSequence& s) {
    if (engine_->frameCount() <= s.frame) return false;  // every wait lasts into a later frame
    const WaitRequest& request = s.handle.promise().request;
    if (std::holds_alternative<wait::GameSeconds>(request)) return engine_->time() + kTimeSlack >= s.until;
    if (std::holds_alternative<wait::RealSeconds>(request)) return engine_->realtime() + kTimeSlack >= s.until;
    // An Until without a condition is ready in the next frame; otherwise the condition is asked
    // once per call.
    if (auto* until = std::get_if<wait::Until>(&request)) return !until->done || until->done();
    return true;
}

void Scene::resumeSequences() {
    size_t count = sequences_.size();  // sequences started now wait for a later frame anyway
    for (size_t i = 0; i < count; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (s->cancelled || !s->handle || s->handle.done()) continue;
        if (!s->owner->object().activeInHierarchy()) {
            // Only a sequence started before its object first woke can get here unstopped.
            cancel(*s);
            destroyHandle(s->handle);
            continue;
        }
        if (!readyToResume(*s)) continue;
        resuming_ = s;
        s->handle.resume();
        resuming_ = nullptr;
        if (s->cancelled || s->handle.done()) {
            cancel(*s);
            destroyHandle(s->handle);
        } else {
            arm(*s);
        }
    }
    dropFinishedSequences();
}

void Scene::dropFinishedSequences() {
    // Called twice a frame; most frames end no sequence.
    if (!sequencesEnded_) return;
    if (!resuming_) sequencesEnded_ = false;  // the one resuming is dropped by a later look
    std::vector<Sequence::Handle> finished;
    for (auto& s : sequences_) {
        if (s.get() == resuming_ || (!s->cancelled && s->handle && !s->handle.done())) continue;
        s->cancelled = true;
        if (s->handle) finished.push_back(std::exchange(s->handle, {}));
    }
    std::erase_if(sequences_, [&](const std::unique_ptr<RunningSequence>& s) {
        if (!s->cancelled || s.get() == resuming_) return false;
        if (!tornDown_) --s->owner->object_->sequencesHeld_;  // a torn down scene's objects are gone
        return true;
    });
    // Destroyed once the list is whole again: a sequence's locals may start new sequences.
    for (Sequence::Handle h : finished) h.destroy();
}

void Scene::stopSequencesOf(const Component& owner) {
    if (owner.object_->sequencesHeld_ == 0) return;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        RunningSequence& s = *sequences_[i];
        if (s.owner != &owner || s.cancelled) continue;
        cancel(s);
        if (&s != resuming_) destroyHandle(s.handle);  // a running one ends at its next wait
    }
}

void Scene::stopSequencesOfObject(const Object& object) {
    if (object.sequencesHeld_ == 0) return;
    for (size_t i = 0; i < object.components().size(); ++i) stopSequencesOf(*object.components()[i]);
}

void Scene::forgetComponent(const Component& component) {
    // The queue holds raw pointers, so they must leave it before endOfFrame frees the component.
    std::erase(pendingStarts_, &component);
    stopSequencesOf(component);
}

// ---- destruction ----

void Scene::collectTree(Object& object, std::vector<Object*>& out) {
    // Parents come before their children, which is also the order of the onDestroy calls in
    // destroyNow.
    out.push_back(&object);
    for (Object* child : object.children_) collectTree(*child, out);
}

void Scene::destroyNow(Object& object) {
    if (object.destroyed_) return;
    if (object.activeInHierarchy()) {
        // Deactivating first gives every active object in the tree its onDisable.
        object.activeSelf_ = false;
        object.refreshActive();
        object.propagateActivation(true);
    }
    std::vector<Object*> tree;
    collectTree(object, tree);
    for (Object* o : tree) o->markDestroyed();
    treeChanged();
    for (Object* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            forgetComponent(c);
            if (c.awoken_) c.onDestroy();
        }
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    object.refreshActive();
}

void Scene::endOfFrame() {
    wakeNewObjects();
    dropFinishedSequences();
    bool destroyedAny = false;
    // Destroy hooks may ask for more destroys: those that are due go in this same pass.
    for (size_t i = 0; i < destroys_.size(); ++i) {
        if (destroys_[i].at > engine_->time() + kTimeSlack) continue;
        // Taken out of the entry first, because destroyNow may append to destroys_ and move its
        // storage. The emptied reference also counts as expired, so the erase below removes
        // handled requests and keeps those not yet due.
        ObjectRef due = std::exchange(destroys_[i].object, {});
        if (auto object = due.lock()) {
            destroyNow(*object);
            destroyedAny = true;
        }
    }
    std::erase_if(destroys_, [](const PendingDestroy& d) { return d.object.expired(); });
    if (destroyedAny) {
        dropFinishedSequences();
        std::erase_if(newObjects_, [](const Object* o) { return o->destroyed_; });
        // Must come before the erase from objects_, as the test follows each component to its
        // object.
        for (auto& [type, list] : listed_)
            std::erase_if(list.components, [](const auto& entry) { return entry.second->object().isDestroyed(); });
        std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->destroyed_; });
        // The walks may still hold pointers to the freed components; the new structure number
        // makes runWalk rebuild them before use.
        structureChanged();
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
            o->refreshActive();
            o->propagateActivation(true);
            o->activeSelf_ = true;
            o->refreshActive();
        }
    }
    for (size_t i = 0; i < sequences_.size(); ++i) {
        RunningSequence& s = *sequences_[i];
        cancel(s);
        if (&s != resuming_) destroyHandle(s.handle);
    }
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (o->destroyed_) continue;
        o->markDestroyed();
        treeChanged();
        for (size_t j = 0; j < o->components_.size(); ++j)
            if (o->components_[j]->awoken_) o->components_[j]->onDestroy();
    }
    pendingStarts_.clear();
    newObjects_.clear();
    destroys_.clear();
    physics_.reset();  // while the colliders it points at still exist
    listed_.clear();
    objects_.clear();
    structureChanged();
}

}  // namespace dw::engine
