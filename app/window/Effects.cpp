/*
 * Turns the differences between one drawn frame of the scene and the next into short-lived sparks,
 * flights, ghosts and timers that can be read back for drawing. observe drives it: it ages what is
 * already playing, then looks at enemies, board, pop-ups and counters in that order. The order
 * matters: enemies leave kill gold not yet counted, pop-ups leave the time since the last close,
 * and the counters use both to tell a bounty from a claim. Several maps are keyed by raw address
 * and pair the key with a weak pointer, which tells when the object is gone.
 */
#include "window/Effects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>

#include "board/Item.h"
#include "board/Slot.h"
#include "campaign/DestroyOnDeath.h"
#include "campaign/EnemyKinds.h"
#include "platform/character/Health.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "window/PictureBook.h"

namespace dw::app {

using engine::Color;
using engine::Vec2;

namespace {
constexpr float kFlashSeconds = 0.12f;
constexpr float kPopSeconds = 0.3f;
constexpr float kOpeningSeconds = 0.18f;
constexpr Vec2 kClaimGold{300, 492};   ///< where the reward pop-ups show their gold
constexpr Vec2 kClaimGems{440, 492};   ///< and their gems
constexpr float kClaimSeconds = 1.2f;  ///< a balance rising this soon after a pop-up closed was its claim
constexpr float kSettlingSeconds = 1;  ///< balances shown in a scene's first second are not news

std::mt19937& sparkRandom() {
    static std::mt19937 random(20240611u);  // the effects' own: the game's random source is never touched
    return random;
}
float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(sparkRandom()); }

// Fast at first and slowing to the end: 0 gives 0, 0.5 gives 0.75, 1 gives 1.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }

bool shown(const engine::Object& object) { return !object.isDestroyed() && object.activeInHierarchy(); }

// The whole text must be one integer. An empty text, a leading plus sign or anything after the
// digits, as in "12/30", gives none, and watchCounter then leaves that text alone.
std::optional<long long> numberIn(const std::string& text) {
    long long value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns the object's place on the canvas and sets side to its drawn width in canvas pixels.
// Without a sprite the side is 0 but the place is still good.
Vec2 spriteSide(const engine::Object& object, const engine::Camera& camera, float& side) {
    side = 0;
    if (auto* sprite = object.getComponent<engine::SpriteRenderer>())
        side = sprite->size.x * std::abs(object.lossyScale().x) * camera.pixelsPerUnit();
    return camera.worldToScreen(object.position());
}

std::string pictureOf(const engine::Object& object) {
    auto* sprite = object.getComponent<engine::SpriteRenderer>();
    return sprite ? sprite->picture : std::string{};
}
}  // namespace

// The first 30% of the life lifts the picture 30 pixels, then it speeds up toward the target
// because u is squared. From y 400 to y 40, at t = 0.65 u is 0.5, so y is 370 - 330 * 0.25 =
// 287.5. During the delay t is held at 0.
Vec2 Effects::Flight::now() const {
    float t = std::clamp((age - delay) / life, 0.0f, 1.0f);
    constexpr float kRising = 0.3f;  // share of the flight spent rising where it began
    if (t < kRising) return {from.x, from.y - 30 * easeOut(t / kRising)};
    float u = (t - kRising) / (1 - kRising);
    Vec2 start{from.x, from.y - 30};
    return start + (to - start) * (u * u);
}

float Effects::Flight::opacity() const {
    if (age < delay) return 0;
    float t = (age - delay) / life;
    return t > 0.85f ? std::max(0.0f, (1 - t) / 0.15f) : 1.0f;
}

Vec2 Effects::Ghost::now() const { return from + (to - from) * easeOut(std::clamp(age / life, 0.0f, 1.0f)); }

// Puts everything back to an unprimed start, so the next observe takes what it finds as already
// there. sinceClose_ goes well past kClaimSeconds so that no early rise passes for a claim.
void Effects::forget() {
    enemies_.clear();
    cells_.clear();
    carried_.reset();
    flashes_.clear();
    pops_.clear();
    openings_.clear();
    counters_.clear();
    openPopUps_.clear();
    sparks_.clear();
    flights_.clear();
    ghosts_.clear();
    pendingKillGold_ = 0;
    primed_ = false;
    sceneAge_ = 0;
    sinceClose_ = 99;
}

void Effects::observe(const engine::Scene& scene, float realSeconds) {
    // The maps hold addresses from the old scene, and a new scene may reuse them, so they must be
    // emptied before anything is compared.
    if (scene.serial() != sceneSerial_) {
        forget();
        sceneSerial_ = scene.serial();
    }
    // A long stall counts as a quarter second at most, so a pop of 0.3 seconds that has just begun
    // is not skipped whole.
    float dt = std::clamp(realSeconds, 0.0f, 0.25f);
    // Ageing comes before the watchers so that an effect begun in this frame is first drawn at its
    // starting age.
    age(dt);
    if (const engine::Camera* camera = scene.mainCamera()) {
        watchEnemies(scene, *camera);
        watchBoard(scene, *camera);
    }
    watchPopUps(scene);
    watchCounters(scene, dt);
    primed_ = true;  // what stands in a scene's first frame was always there
}

void Effects::age(float dt) {
    sceneAge_ += dt;
    sinceClose_ += dt;
    for (Spark& s : sparks_) {
        s.age += dt;
        s.velocity.y += s.gravity * dt;
        s.at = s.at + s.velocity * dt;
    }
    std::erase_if(sparks_, [](const Spark& s) { return s.age >= s.life; });
    for (Flight& f : flights_) f.age += dt;
    std::erase_if(flights_, [](const Flight& f) { return f.age >= f.delay + f.life; });
    for (Ghost& g : ghosts_) g.age += dt;
    std::erase_if(ghosts_, [](const Ghost& g) { return g.age >= g.life; });
    for (auto* timers : {&flashes_, &pops_, &openings_}) {
        for (auto& [key, timer] : *timers) timer.age += dt;
        // A timer goes when its object does, even if time is left: its key is only an address, and
        // a later object there would inherit the effect.
        std::erase_if(*timers, [](const auto& entry) { return entry.second.age >= entry.second.life || entry.second.object.expired(); });
    }
}

// Throws count dots in random directions at 50 to 100% of the speed, plus one still ring that
// lasts 0.3 seconds and takes its last radius from the dot size.
void Effects::burst(Vec2 at, Color color, int count, float speed, float size) {
    for (int i = 0; i < count; ++i) {
        float angle = between(0, 2 * std::numbers::pi_v<float>);
        float v = speed * between(0.5f, 1.0f);
        sparks_.push_back({at, {std::cos(angle) * v, std::sin(angle) * v}, color, size * between(0.6f, 1.0f), 0, between(0.3f, 0.5f), 300, false});
    }
    sparks_.push_back({at, {0, 0}, color, size * 9, 0, 0.3f, 0, true});
}

void Effects::celebrate(engine::Rect box, const engine::Object* popUp) {
    // clang-format off
    static constexpr Color kConfetti[] = {{255, 214, 70, 255}, {84, 190, 92, 255}, {70, 160, 240, 255},
                                          {240, 112, 182, 255}, {242, 152, 48, 255}, {250, 250, 250, 255}};
    // clang-format on
    for (int i = 0; i < 60; ++i) {
        // Pieces start near the top edge of the box and are thrown upward, since y grows downward;
        // the gravity of 900 then brings them back over it.
        Vec2 at{box.x + between(0.1f, 0.9f) * box.w, box.y + between(0, 20)};
        Vec2 velocity{between(-220, 220), between(-620, -260)};
        sparks_.push_back({at, velocity, kConfetti[i % 6], between(4, 8), 0, between(1.0f, 1.6f), 900, false, popUp});
    }
}

void Effects::watchEnemies(const engine::Scene& scene, const engine::Camera& camera) {
    for (auto it = enemies_.begin(); it != enemies_.end();) {
        auto object = it->second.object.lock();
        if (object && shown(*object)) {
            ++it;
            continue;
        }
        const Tracked& gone = it->second;
        auto* health = object ? object->getComponent<character::Health>() : nullptr;
        // Only an enemy that left with no health bursts. One hidden or removed with health left,
        // or whose object is already freed, is dropped without effect.
        if (health && health->currentHealth <= 0) {
            burst(gone.canvas, PictureBook::colourOf(gone.picture), 12, 260, std::max(3.0f, gone.side * 0.09f));
            auto* death = object->getComponent<DestroyOnDeath>();
            if (death && death->paidGold > 0) {
                // The target stays at 0, 0 as a mark for "not aimed yet"; watchCounter fills it in
                // when it meets the gold counter, later in the same observe.
                flights_.push_back({"gold", "+" + std::to_string(death->paidGold), gone.canvas, {}, 0, 0, 0.9f});
                // Remembered so that watchCounter does not take the same gold for a claim when the
                // balance rises.
                pendingKillGold_ += death->paidGold;
            }
        }
        it = enemies_.erase(it);
    }
    for (const auto& object : scene.objects()) {
        if (!shown(*object) || !isEnemy(*object)) continue;
        auto* health = object->getComponent<character::Health>();
        if (!health) continue;
        Tracked& seen = enemies_[object.get()];
        // A new entry has an empty weak pointer, which counts as expired, so an enemy seen for the
        // first time never flashes.
        if (!seen.object.expired() && health->currentHealth < seen.health)
            flashes_[object.get()] = {object, 0, kFlashSeconds};
        seen.object = object;
        seen.canvas = spriteSide(*object, camera, seen.side);
        seen.health = health->currentHealth;
        seen.picture = pictureOf(*object);
    }
}

void Effects::watchBoard(const engine::Scene& scene, const engine::Camera& camera) {
    // The die in hand: where it was last seen, to fly from when it merges.
    std::optional<Tracked> dropped;
    // Read before carriedLevel_ is overwritten below: this is the level of the die held last
    // frame.
    int droppedLevel = carriedLevel_;
    ItemInfo* inHand = nullptr;
    for (ItemInfo* info : scene.componentsOfType<ItemInfo>())
        if (shown(info->object())) inHand = info;
    // Set only in the first frame with an empty hand, so a merge is recognised only if the slot
    // changes in that same frame.
    if (!inHand && carried_) dropped = carried_;
    carried_.reset();
    if (inHand) {
        Tracked hand;
        hand.object = inHand->object().shared_from_this();
        hand.canvas = spriteSide(inHand->object(), camera, hand.side);
        hand.picture = pictureOf(inHand->object());
        carried_ = hand;
        carriedLevel_ = inHand->itemId;
    }

    for (Slot* slot : scene.componentsOfType<Slot>()) {
        Cell& cell = cells_[&slot->object()];
        Item* item = slot->currentItem && shown(slot->currentItem->object()) ? slot->currentItem : nullptr;
        int level = item ? item->id : -1;
        auto dieNow = item ? item->object().shared_from_this() : std::shared_ptr<engine::Object>();
        // The level is compared as well as the die: once a die is freed its weak pointer locks to
        // null, just like an empty slot, and only the level still shows the change.
        bool changed = dieNow != cell.die.lock() || level != cell.level;
        int before = cell.level;
        cell.die = dieNow;
        cell.level = level;
        // The cell is already stored by now, so the unprimed first frame records the board without
        // popping every die on it.
        if (!changed || !item || !primed_) continue;
        float side = 0;
        Vec2 at = spriteSide(item->object(), camera, side);
        const engine::Object* key = &item->object();
        // A merge needs the dropped die and the die that stood here both one level below the new
        // one: level 2 on level 2 giving 3.
        if (dropped && droppedLevel == level - 1 && before == level - 1) {  // two dice met
            ghosts_.push_back({dropped->picture, dropped->canvas, at, side, 0, 0.12f});
            // The negative age keeps the merged die hidden for the 0.12 seconds the ghost takes to
            // arrive; then the full 0.3 second pop plays.
            pops_[key] = {dieNow, -0.12f, kPopSeconds};
            burst(at, PictureBook::dieColour(level), 14, 320, side * 0.07f);
        } else if (before < 0) {  // bought, or set down on an empty cell
            pops_[key] = {dieNow, 0, dropped ? kPopSeconds / 2 : kPopSeconds};
        }
    }
}

void Effects::watchPopUps(const engine::Scene& scene) {
    std::vector<const engine::Object*> open;
    for (engine::PopUp* popUp : engine::openPopUps(scene)) {
        const engine::Object& object = popUp->object();
        open.push_back(&object);
        // Pop-ups already open in the scene's first frame are recorded but neither animated nor
        // celebrated.
        if (std::find(openPopUps_.begin(), openPopUps_.end(), &object) != openPopUps_.end() || !primed_) continue;
        openings_[&object] = {popUp->object().shared_from_this(), 0, kOpeningSeconds};
        if (!popUp->celebrates) continue;
        if (auto* panel = object.getComponent<engine::Panel>()) celebrate(panel->rect, &object);
    }
    // Closed pop-ups are known by address alone and never followed, as the object may be gone.
    // This runs before the counters, so a claim paid in the closing frame still counts.
    for (const engine::Object* was : openPopUps_)
        if (std::find(open.begin(), open.end(), was) == open.end()) sinceClose_ = 0;
    openPopUps_ = std::move(open);
}

void Effects::watchCounters(const engine::Scene& scene, float dt) {
    for (const engine::WidgetLayer& layer : engine::widgetLayers(scene))
        for (engine::Widget* widget : layer.widgets)
            if (auto* text = dynamic_cast<engine::Text*>(widget); text && !text->countsWith.empty())
                watchCounter(text, layer.popUp ? &layer.popUp->object() : nullptr, dt);
    // A counter whose text is gone is forgotten: another text may be made where it stood.
    std::erase_if(counters_, [](const auto& entry) { return entry.second.text.expired(); });
}

// A claim's amount flies in the counter's own layer: a screen opened over the counter covers it.
void Effects::watchCounter(const engine::Text* text, const engine::Object* layer, float dt) {
    auto value = numberIn(text->text);
    if (!value) return;
    // A new counter starts with shown equal to value, so it neither rolls nor sends anything
    // flying.
    auto [it, fresh] = counters_.try_emplace(text, Counter{static_cast<double>(*value), *value, text->object().shared_from_this()});
    Counter& counter = it->second;
    if (!fresh && *value > counter.value) {
        long long rise = *value - counter.value;
        // Kill gold accounts for a rise first and only the rest can be a claim: with 30 pending
        // and a rise of 100, 30 is taken off and "+70" flies.
        long long byKills = text->countsWith == "gold" ? std::min(pendingKillGold_, rise) : 0;
        pendingKillGold_ -= byKills;
        if (rise > byKills && sinceClose_ < kClaimSeconds) {  // a claim: the amount flies in from the pop-up
            Vec2 to{text->rect.x + 12, text->rect.y + text->rect.h / 2};
            Vec2 from = text->countsWith == "gold" ? kClaimGold : kClaimGems;
            flights_.push_back({text->countsWith, "+" + std::to_string(rise - byKills), from, to, 0, 0, 0.9f, layer});
            // Five bare icons follow the amount, 0.07 seconds apart; the last starts at 0.35 and
            // lands at 1.1 seconds.
            for (int i = 0; i < 5; ++i)
                flights_.push_back({text->countsWith, "", from + Vec2{between(-40, 40), between(-20, 20)}, to, 0,
                                    0.07f * static_cast<float>(i + 1), 0.75f, layer});
        }
    }
    counter.value = *value;
    if (sceneAge_ < kSettlingSeconds) counter.shown = static_cast<double>(*value);  // the balances as the scene opens
    double gap = static_cast<double>(counter.value) - counter.shown;
    // Closes a share of the gap that follows the frame time: about 12% at 60 frames a second, all
    // of it once dt reaches a seventh of a second. It rolls down as well as up.
    counter.shown += gap * std::min(1.0, static_cast<double>(dt) * 7.0);
    // The shrinking gap would linger near zero, so the last half unit is snapped; shownText relies
    // on this equality to see that the roll is over.
    if (std::abs(static_cast<double>(counter.value) - counter.shown) < 0.5) counter.shown = static_cast<double>(counter.value);
    // Kill bounties fly to the gold counter.
    if (text->countsWith == "gold")
        for (Flight& flight : flights_)
            if (flight.to.x == 0 && flight.to.y == 0) flight.to = {text->rect.x + 12, text->rect.y + text->rect.h / 2};
}

Effects::Look Effects::lookOf(const engine::Object& object) const {
    Look look;
    if (auto it = flashes_.find(&object); it != flashes_.end()) {
        look.tint = {255, 150, 150, 255};
        look.scale = 1.08f;
    }
    if (auto it = pops_.find(&object); it != pops_.end()) {
        const Timer& pop = it->second;
        // A merged die waiting for its ghost.
        if (pop.age < 0) look.hidden = true;
        float t = std::clamp(pop.age / pop.life, 0.0f, 1.0f);
        // Grows from 0.4 to 1.25 in the first 60% of the pop, then settles to 1. It replaces the
        // flash's scale, while the tint stays.
        look.scale = t < 0.6f ? 0.4f + 0.85f * easeOut(t / 0.6f) : 1.25f - 0.25f * easeOut((t - 0.6f) / 0.4f);
    }
    return look;
}

// None also once the roll has ended, when the text's own string is already right.
std::optional<std::string> Effects::shownText(const engine::Text& text) const {
    auto it = counters_.find(&text);
    if (it == counters_.end() || it->second.shown == static_cast<double>(it->second.value)) return std::nullopt;
    return std::to_string(std::llround(it->second.shown));
}

// A pop-up without a timer counts as fully open. Halfway through the 0.18 seconds the answer is
// already 0.75.
float Effects::openingOf(const engine::Object& popUp) const {
    auto it = openings_.find(&popUp);
    return it == openings_.end() ? 1.0f : easeOut(std::clamp(it->second.age / it->second.life, 0.0f, 1.0f));
}

}  // namespace dw::app
