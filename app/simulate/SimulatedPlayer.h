#pragma once
// The simulator's player: the eyes and hands that a play policy uses. It sees what a
// player sees (balances, prices, the dice on the board, which buttons are showing) and
// acts only as a player can: by pressing a showing button, or by dragging a die with the
// pointer. Every action runs through the game's own buttons and pointer handling, so the
// simulated game keeps every rule and timing of the real one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Game.h"
#include "console/Console.h"
#include "window/PointerRouter.h"

namespace dw::app {

/// What a console selector named: the field, and where it lives.
struct KnownField {
    std::uint64_t player = 0;  ///< the player that found it (every game has fields of its own)
    bool classWide = false;
    const engine::RunState* run = nullptr;  ///< for a class-wide value: the run whose state holds it
    const engine::Scene* scene = nullptr;
    engine::ObjectRef object;                    ///< the component's object; empty for a class-wide value
    const engine::Object* objectSeen = nullptr;  ///< the same object, to look at while `object` has not expired
    const engine::FieldRef* field = nullptr;
};

/// A value the player reads every turn ("UpgradeTower.damageLevel"), kept with the field
/// it named last, so it is looked up again only when the scene or the field's object changed.
class Reading {
public:
    explicit Reading(std::string selector) : selector_(std::move(selector)) {}
    const std::string& selector() const { return selector_; }

private:
    friend class SimulatedPlayer;
    std::string selector_;
    /// Its place in each player's list of kept readings: a copy shares it with its selector.
    static inline std::atomic<std::size_t> readingsMade_ = 0;
    std::size_t id_ = readingsMade_++;
};

/// A button binding the player looks for every turn ("LevelManager.GetRewardLevel"); each
/// player keeps its list of the scene's buttons bound to it (bindings are shared by the
/// players of every thread).
class Binding {
public:
    explicit Binding(std::string binding) : binding_(std::move(binding)) {}
    const std::string& text() const { return binding_; }

private:
    friend class SimulatedPlayer;
    std::string binding_;
    /// Its place in each player's list of kept bindings: a copy shares it with its text.
    static inline std::atomic<std::size_t> bindingsMade_ = 0;
    std::size_t id_ = bindingsMade_++;
};

class SimulatedPlayer {
public:
    /// `frameSeconds` is the length of one frame of the player's clock.
    SimulatedPlayer(Game& game, double frameSeconds);

    Game& game() { return game_; }
    /// The current scene's name, or "" once the game has quit.
    const std::string& scene() const;
    bool inMainScene() const { return scene() == "MainScene"; }
    bool gameStopped() const;

    /// Runs one frame of the player's clock, then `onFrame`.
    void frame();
    std::function<void()> onFrame;
    /// Seconds of the player's clock since the simulation began.
    double clock() const { return clock_; }

    /// True when a button bound to `binding` ("Component.Operation") is showing, can be
    /// pressed and is the topmost button under its own centre; `buttonName` picks one of
    /// several buttons of the same binding by its object's name.
    bool canPress(std::string_view binding, std::string_view buttonName = "");
    /// Taps that button with the pointer; false when none is showing.
    bool press(std::string_view binding, std::string_view buttonName = "");
    bool press(const Binding& binding, std::string_view buttonName = "");

    /// The die level on each cell of the board (none for an empty cell), in cell order.
    std::vector<std::optional<int>> board() const;
    /// Drags the die on cell `from` onto cell `to` with the pointer (press, move, release),
    /// over three frames; false when the board is covered by a panel or the cells are unknown.
    bool drag(int from, int to);

    /// What the screen shows: a value by its console selector ("ResourcesController.gold"),
    /// or `fallback` when the current scene does not show it.
    long long number(const std::string& selector, long long fallback = 0);
    double real(const std::string& selector, double fallback = 0);
    long long number(const Reading& reading, long long fallback = 0);

private:
    using Buttons = std::vector<std::pair<engine::ObjectRef, engine::Button*>>;
    /// Of `buttons`, bound to `binding`, the one showing (named `buttonName`, if given).
    engine::Button* showingButton(const Buttons& buttons, std::string_view binding, std::string_view buttonName);
    bool tap(engine::Button* button);
    /// Gathers the scene's buttons by binding again when the scene or its number of objects
    /// changed since they were gathered.
    void gatherButtons();
    [[gnu::noinline]] void gatherButtonsAgain(engine::Scene* current);
    bool sameAsGathered(const std::vector<engine::Button*>& buttons) const;
    /// The scene's buttons bound to `binding`, in scene order.
    const Buttons& buttonsFor(std::string_view binding);
    const Buttons& buttonsFor(const Binding& binding);
    std::optional<engine::Vec2> cellOnCanvas(int cell) const;
    /// The field a selector names ("Class.value" or "Component.field"), found once per scene.
    const engine::FieldRef* fieldOf(const std::string& selector);
    /// The scene's components of a type, as Scene::componentsNamed finds them.
    const std::vector<engine::Component*>& componentsNamed(const engine::Scene& scene, std::string_view typeName);
    /// Whether what was found still holds in the current scene.
    bool stillHolds(const KnownField& known) const;
    /// The value of the field the selector names, or `fallback`.
    double valueOf(const engine::FieldRef* ref, const std::string& selector, double fallback);

    static inline std::atomic<std::uint64_t> playersMade_ = 0;
    const std::uint64_t serial_ = ++playersMade_;  ///< tells its findings from another game's
    Game& game_;
    Console console_;       ///< reads what the screen shows, by the console's selectors
    PointerRouter router_;  ///< the window's own routing of presses to buttons and the board
    double frameSeconds_;
    double clock_ = 0;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, Buttons, TextHash, std::equal_to<>> buttonsByBinding_;
    std::uint64_t buttonsScene_ = 0;  ///< the serial of the scene they were gathered in
    size_t buttonsObjectCount_ = 0;
    /// A button as it was gathered: on which object, into which list.
    struct GatheredButton {
        const engine::Button* button;
        const engine::Object* object;
        engine::ObjectRef objectRef;
        const std::pair<const std::string, Buttons>* list;
    };
    std::vector<GatheredButton> gathered_;  ///< in scene order
    std::unordered_map<std::string, KnownField> fields_;
    struct NamedComponents {
        std::uint64_t scene = 0;  ///< the serial of the scene they were found in
        std::uint64_t treeVersion = 0;
        std::vector<engine::Component*> found;
    };
    std::unordered_map<std::string, NamedComponents> namedComponents_;  ///< by type name
    /// Each binding's entry of buttonsByBinding_ by the binding's id, found once.
    std::vector<const std::pair<const std::string, Buttons>*> boundLists_;
    /// What a kept reading named last, and the scene's tree it was last seen to hold in:
    /// while that tree stands, no object has gone, so the field is still there.
    struct KeptReading {
        KnownField known;
        std::uint64_t scene = 0;  ///< the serial of the scene
        std::uint64_t treeVersion = 0;
        const store::GuardedInt* guarded = nullptr;  ///< the field, when it is a guarded whole number
    };
    [[gnu::noinline]] long long numberLookedUp(const Reading& reading, long long fallback);
    /// Whether a reading's field was found and still holds in `current`.
    bool keptHolds(KeptReading& kept, const engine::Scene& current) const;
    std::vector<KeptReading> readings_;  ///< by the readings' ids
};

}  // namespace dw::app
