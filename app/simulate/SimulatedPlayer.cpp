#include "simulate/SimulatedPlayer.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <streambuf>

#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "console/ButtonPress.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"

namespace dw::app {

namespace {
/// The console's printed answers go nowhere: the player reads values, it prints nothing.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};
// One per thread: players on other threads write to their own.
std::ostream& nowhere() {
    thread_local NullBuffer buffer;
    thread_local std::ostream stream(&buffer);
    return stream;
}
}  // namespace

SimulatedPlayer::SimulatedPlayer(Game& game, double frameSeconds)
    : game_(game), console_(game, nowhere()), frameSeconds_(frameSeconds) {}

const std::string& SimulatedPlayer::scene() const {
    static const std::string none;
    engine::Scene* current = game_.scene();
    return current ? current->name() : none;
}

bool SimulatedPlayer::gameStopped() const { return game_.engine().timeScale() == 0; }

void SimulatedPlayer::frame() {
    game_.frame(frameSeconds_);
    clock_ += frameSeconds_;
    if (onFrame) onFrame();
}

void SimulatedPlayer::gatherButtons() {
    engine::Scene* current = game_.scene();
    if (current && current->serial() == buttonsScene_ && current->objects().size() == buttonsObjectCount_) [[likely]]
        return;
    gatherButtonsAgain(current);
}

void SimulatedPlayer::gatherButtonsAgain(engine::Scene* current) {
    buttonsScene_ = current ? current->serial() : 0;
    buttonsObjectCount_ = current ? current->objects().size() : 0;
    std::vector<engine::Button*> buttons;
    if (current) buttons = current->componentsOfType<engine::Button>();
    if (sameAsGathered(buttons)) return;                         // most new objects are enemies, not buttons
    for (auto& [bound, list] : buttonsByBinding_) list.clear();  // keeps the nodes: gathered often
    gathered_.clear();
    for (engine::Button* button : buttons) {
        auto& entry = *buttonsByBinding_.try_emplace(button->binding).first;
        entry.second.emplace_back(button->object().weak_from_this(), button);
        gathered_.push_back({button, &button->object(), entry.second.back().first, &entry});
    }
}

// The same buttons, each on the same living object under the same binding, would be gathered
// into the very lists the player holds.
bool SimulatedPlayer::sameAsGathered(const std::vector<engine::Button*>& buttons) const {
    if (buttons.size() != gathered_.size()) return false;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const GatheredButton& was = gathered_[i];
        if (buttons[i] != was.button || &buttons[i]->object() != was.object || buttons[i]->binding != was.list->first ||
            was.objectRef.expired())
            return false;
    }
    return true;
}

const SimulatedPlayer::Buttons& SimulatedPlayer::buttonsFor(std::string_view binding) {
    gatherButtons();
    static const Buttons none;
    auto found = buttonsByBinding_.find(binding);
    return found == buttonsByBinding_.end() ? none : found->second;
}

// A kept binding holds on to its list: the lists are only ever cleared and filled again, so
// each stays where it is for the player's whole run.
const SimulatedPlayer::Buttons& SimulatedPlayer::buttonsFor(const Binding& binding) {
    gatherButtons();
    if (binding.id_ >= boundLists_.size()) boundLists_.resize(binding.id_ + 1, nullptr);
    auto& entry = boundLists_[binding.id_];
    if (!entry) entry = &*buttonsByBinding_.try_emplace(binding.binding_).first;
    return entry->second;
}

engine::Button* SimulatedPlayer::showingButton(const Buttons& buttons, std::string_view binding, std::string_view buttonName) {
    engine::Scene* current = game_.scene();
    if (!current) return nullptr;
    for (const auto& [object, button] : buttons) {
        if (object.expired()) continue;                       // its object is gone
        if (!button->object().activeInHierarchy()) continue;  // hidden, as most are: the cheapest answer first
        if (button->binding != binding) continue;             // bound anew since it was gathered
        if (!buttonName.empty() && button->object().name() != buttonName) continue;
        if (pressProblem(*current, *button) == PressProblem::None) return button;
    }
    return nullptr;
}

bool SimulatedPlayer::canPress(std::string_view binding, std::string_view buttonName) {
    return game_.scene() && showingButton(buttonsFor(binding), binding, buttonName) != nullptr;
}

bool SimulatedPlayer::press(std::string_view binding, std::string_view buttonName) {
    return game_.scene() && tap(showingButton(buttonsFor(binding), binding, buttonName));
}

bool SimulatedPlayer::press(const Binding& binding, std::string_view buttonName) {
    return game_.scene() && tap(showingButton(buttonsFor(binding), binding.binding_, buttonName));
}

bool SimulatedPlayer::tap(engine::Button* button) {
    return button && click(game_.engine(), router_, *button);
}

std::vector<std::optional<int>> SimulatedPlayer::board() const {
    std::vector<std::optional<int>> cells;
    GameController* board = game_.scene() ? GameController::of(*game_.scene()) : nullptr;
    if (!board) return cells;
    size_t cellCount = 0;  // the cells are numbered from 0: one allocation of them all
    for (const Slot* slot : board->slots) cellCount = std::max(cellCount, static_cast<size_t>(slot->id) + 1);
    cells.resize(cellCount);
    for (const Slot* slot : board->slots)
        if (slot->currentItem) cells[static_cast<size_t>(slot->id)] = slot->currentItem->id;
    return cells;
}

std::optional<engine::Vec2> SimulatedPlayer::cellOnCanvas(int cell) const {
    engine::Scene* current = game_.scene();
    GameController* board = current ? GameController::of(*current) : nullptr;
    if (!board || !current->mainCamera()) return std::nullopt;
    for (Slot* slot : board->slots)
        if (slot->id == cell) return current->mainCamera()->worldToScreen(slot->object().position());
    return std::nullopt;
}

bool SimulatedPlayer::drag(int from, int to) {
    auto start = cellOnCanvas(from), end = cellOnCanvas(to);
    if (!start || !end || engine::pointerBlockedByUi(*game_.scene(), *start)) return false;
    router_.press(game_.engine(), *start);
    frame();
    router_.move(game_.engine(), *start + (*end - *start) * 0.5f);
    frame();
    router_.move(game_.engine(), *end);
    router_.release(game_.engine(), *end);
    frame();
    return true;
}

long long SimulatedPlayer::number(const std::string& selector, long long fallback) {
    return static_cast<long long>(real(selector, static_cast<double>(fallback)));
}

// The console's own lookup walks every component of the scene by name; the player asks the
// same few values many times a turn, so it keeps what each selector named while the scene
// and the component's object last.
const engine::FieldRef* SimulatedPlayer::fieldOf(const std::string& selector) {
    engine::Scene* current = game_.scene();
    if (!current) return nullptr;
    if (auto it = fields_.find(selector); it != fields_.end() && stillHolds(it->second)) return it->second.field;
    engine::RunState& run = game_.engine().runState();
    if (const engine::FieldRef* ref = run.classValues().find(selector)) {
        fields_[selector] = {serial_, true, &run, nullptr, {}, nullptr, ref};
        return ref;
    }
    auto dot = selector.find('.');
    if (dot == std::string::npos || selector.find_first_of("[:") != std::string::npos) return nullptr;
    const std::vector<engine::Component*>& found = componentsNamed(*current, std::string_view(selector).substr(0, dot));
    if (found.size() != 1) return nullptr;
    const engine::FieldRef* ref = found.front()->reflection().findField(std::string_view(selector).substr(dot + 1));
    engine::Object& object = found.front()->object();
    if (ref) fields_[selector] = {serial_, false, nullptr, current, object.weak_from_this(), &object, ref};
    return ref;
}

// A new scene's readings name a few components many times over: the walk over every object
// is made once per type while the scene's tree stands (no object or component came or went).
const std::vector<engine::Component*>& SimulatedPlayer::componentsNamed(const engine::Scene& scene, std::string_view typeName) {
    NamedComponents& named = namedComponents_.try_emplace(std::string(typeName)).first->second;
    if (named.scene != scene.serial() || named.treeVersion != scene.treeVersion()) {
        named.found = scene.componentsNamed(typeName);
        named.scene = scene.serial();
        named.treeVersion = scene.treeVersion();
    }
    return named.found;
}

bool SimulatedPlayer::stillHolds(const KnownField& known) const {
    if (!known.field || known.player != serial_) return false;
    if (known.classWide) return known.run == &game_.engine().runState();  // it lives for the whole run
    // While the object lives, objectSeen is it: no need to take a share of it to look.
    return known.scene == game_.scene() && !known.object.expired() && !known.objectSeen->isDestroyed();
}

namespace {
/// A whole number the field holds, read as the console would print and the player parse it.
std::optional<double> wholeNumberIn(const engine::FieldRef& ref) {
    if (auto* value = std::get_if<std::int32_t*>(&ref)) return **value;
    if (auto* value = std::get_if<std::int64_t*>(&ref)) return static_cast<double>(**value);
    if (auto* value = std::get_if<store::GuardedInt*>(&ref)) return (*value)->get();
    return std::nullopt;
}
}  // namespace

double SimulatedPlayer::real(const std::string& selector, double fallback) {
    return valueOf(fieldOf(selector), selector, fallback);
}

bool SimulatedPlayer::keptHolds(KeptReading& kept, const engine::Scene& current) const {
    const KnownField& known = kept.known;
    if (!known.field) return false;
    if (!known.classWide && kept.scene == current.serial() && kept.treeVersion == current.treeVersion()) return true;
    if (!stillHolds(known)) return false;
    kept.treeVersion = current.treeVersion();
    return true;
}

// A kept guarded reading that still holds is read straight; the rest go the long way, which
// asks again whether it holds (a pure look when it does not) and looks up what it must.
long long SimulatedPlayer::number(const Reading& reading, long long fallback) {
    if (const engine::Scene* current = game_.scene(); current && reading.id_ < readings_.size()) [[likely]] {
        KeptReading& kept = readings_[reading.id_];
        if (kept.guarded && keptHolds(kept, *current)) [[likely]]
            return kept.guarded->get();
    }
    return numberLookedUp(reading, fallback);
}

long long SimulatedPlayer::numberLookedUp(const Reading& reading, long long fallback) {
    const engine::FieldRef* ref = nullptr;
    if (const engine::Scene* current = game_.scene()) {  // with no scene the console answers, as for a selector given as text
        if (reading.id_ >= readings_.size()) readings_.resize(reading.id_ + 1);
        KeptReading& kept = readings_[reading.id_];
        if (!keptHolds(kept, *current)) {
            ref = fieldOf(reading.selector_);
            kept = {ref ? fields_.at(reading.selector_) : KnownField{}, current->serial(), current->treeVersion()};
            const auto* guarded = ref ? std::get_if<store::GuardedInt*>(ref) : nullptr;
            kept.guarded = guarded ? *guarded : nullptr;
        }
        if (kept.guarded) return kept.guarded->get();  // what valueOf reads of it, without the detour through a double
        ref = kept.known.field;
    }
    return static_cast<long long>(valueOf(ref, reading.selector_, static_cast<double>(fallback)));
}

double SimulatedPlayer::valueOf(const engine::FieldRef* ref, const std::string& selector, double fallback) {
    std::string text;
    if (ref) {
        if (auto whole = wholeNumberIn(*ref)) return *whole;
        text = engine::formatField(*ref);  // a real reads as its shortest text, as on the screen
    } else {
        try {
            text = console_.read(selector);
        } catch (const std::exception&) {
            return fallback;
        }
    }
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc{} ? value : fallback;
}

}  // namespace dw::app
