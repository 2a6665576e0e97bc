#pragma once
// The window's feedback on what happens in the scene. Each drawn frame it compares the scene
// with the frame before and plays what a player expects to see: two dice meeting and the
// merged die popping up, a bought die popping in, an enemy flashing when hit, a burst where
// it dies with its bounty flying to the gold counter as "+N", a burst of confetti as a
// celebrating pop-up opens, amounts flying to their counters as a claim pays, and counters
// rolling toward their new value. Each effect belongs to the layer of what made it (the
// world, the screen beneath the pop-ups, or one pop-up), so a pop-up opened later covers
// it. Everything runs on real time and only while the window
// draws; it changes nothing of the scene, so the game plays the same with or without it,
// and the headless runner, which draws nothing, has none of it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace dw::engine {
class Camera;
class Object;
class Scene;
class Text;
}  // namespace dw::engine

namespace dw::app {

class Effects {
public:
    /// A spark, ring or piece of confetti, in canvas pixels; `age` and `life` in real seconds.
    struct Spark {
        engine::Vec2 at, velocity;
        engine::Color color;
        float size = 4;
        float age = 0, life = 0.5f;
        float gravity = 0;  ///< canvas pixels per second², downwards
        bool ring = false;  ///< a widening ring instead of a dot; `size` is its last radius
        /// The pop-up whose layer it is drawn in (confetti); none: the world, beneath every widget.
        const engine::Object* popUp = nullptr;
    };
    /// A picture and an amount flying to a counter.
    struct Flight {
        std::string picture;  ///< "gold", "gem"
        std::string text;     ///< "+12", or empty for an icon alone
        engine::Vec2 from, to;
        float age = 0, delay = 0, life = 0.8f;
        /// The pop-up whose layer it is drawn in, over that layer's widgets and under every
        /// pop-up opened later; none: the screen beneath all pop-ups (a kill's bounty, a
        /// claim flying to the top bar).
        const engine::Object* popUp = nullptr;
        engine::Vec2 now() const;
        float opacity() const;
    };
    /// How the renderer draws one world object this frame.
    struct Look {
        float scale = 1;
        engine::Color tint{255, 255, 255, 255};
        bool hidden = false;
    };

    /// Call once per drawn frame, before drawing it.
    void observe(const engine::Scene& scene, float realSeconds);
    void forget();

    Look lookOf(const engine::Object& object) const;
    /// The number a counting text shows now, rolling toward its value; none for other texts.
    std::optional<std::string> shownText(const engine::Text& text) const;
    /// 0 to 1 as a pop-up has just opened.
    float openingOf(const engine::Object& popUp) const;

    const std::vector<Spark>& sparks() const { return sparks_; }
    const std::vector<Flight>& flights() const { return flights_; }
    /// Ghost dice flying to where they merge: picture, canvas centre, canvas side.
    struct Ghost {
        std::string picture;
        engine::Vec2 from, to;
        float side = 0, age = 0, life = 0.12f;
        engine::Vec2 now() const;
    };
    const std::vector<Ghost>& ghosts() const { return ghosts_; }

private:
    struct Tracked {
        std::weak_ptr<engine::Object> object;
        engine::Vec2 canvas;  ///< where it stood last frame
        float side = 0;       ///< canvas pixels
        std::int32_t health = 0;
        std::string picture;
    };
    struct Cell {
        std::weak_ptr<engine::Object> die;
        int level = -1;  ///< -1: empty
    };
    struct Counter {
        double shown = 0;
        long long value = 0;
        std::weak_ptr<engine::Object> text;  ///< the counting text's object
    };
    struct Timer {
        std::weak_ptr<engine::Object> object;
        float age = 0, life = 0;
    };

    void watchEnemies(const engine::Scene& scene, const engine::Camera& camera);
    void watchBoard(const engine::Scene& scene, const engine::Camera& camera);
    void watchPopUps(const engine::Scene& scene);
    void watchCounters(const engine::Scene& scene, float dt);
    void watchCounter(const engine::Text* text, const engine::Object* layer, float dt);
    void burst(engine::Vec2 at, engine::Color color, int count, float speed, float size);
    void celebrate(engine::Rect box, const engine::Object* popUp);
    void age(float dt);

    std::map<const engine::Object*, Tracked> enemies_;
    std::map<const engine::Object*, Cell> cells_;
    std::optional<Tracked> carried_;
    int carriedLevel_ = -1;
    std::map<const engine::Object*, Timer> flashes_, pops_, openings_;
    std::map<const engine::Text*, Counter> counters_;
    std::vector<const engine::Object*> openPopUps_;
    long long pendingKillGold_ = 0;
    std::vector<Spark> sparks_;
    std::vector<Flight> flights_;
    std::vector<Ghost> ghosts_;
    bool primed_ = false;
    float sceneAge_ = 0;             ///< real seconds the scene has been drawn
    float sinceClose_ = 99;          ///< real seconds since a pop-up last closed
    std::uint64_t sceneSerial_ = 0;  ///< the scene drawn: a scene built anew may stand where the old one stood
};

}  // namespace dw::app
