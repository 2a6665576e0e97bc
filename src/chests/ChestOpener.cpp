#include "chests/ChestOpener.h"

#include <algorithm>
#include <iostream>

#include "core/ChestGrant.h"
#include "core/SaveKeys.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
/// Moves every widget of a card by `by`: templates are laid out at the canvas origin.
void moveWidgets(engine::Object& object, engine::Vec2 by) {
    // Widgets may sit on the card's child objects too, so the whole tree is walked and shifted by
    // one offset, which keeps the card's layout together.
    for (auto& component : object.components())
        if (auto* widget = dynamic_cast<engine::Widget*>(component.get())) {
            widget->rect.x += by.x;
            widget->rect.y += by.y;
        }
    for (engine::Object* child : object.children()) moveWidgets(*child, by);
}

void play(engine::AudioSource* sound) {
    if (sound) sound->play();
}
}  // namespace

void ChestOpener::start() {
    // An animator that is already set is kept; otherwise the one on the chest's own object is
    // used.
    if (!reopenChest) reopenChest = object().getComponent<engine::Animator>();
}

void ChestOpener::resumeAfter(int shown) { resumeAfter_ = std::clamp(shown, 0, slots_); }

void ChestOpener::onEnable() {
    revealed_ = resumeAfter_;
    resumeAfter_ = 0;
    play(opening);
    startSequence(OpenChest());
}

engine::Sequence ChestOpener::OpenChest() {
    co_await engine::waitSeconds(kFirstCardSeconds);
    for (int slot = revealed_; slot < slots_; ++slot) {
        if (reopenChest) reopenChest->play("reopenChest");
        play(slot == 0 ? openCard1 : openCard2);
        revealCard(slot);
        recordReveal();
        co_await engine::waitSeconds(slot + 1 < slots_ ? kCardSeconds : kClaimSeconds);
    }
    if (buttonClaim) buttonClaim->setActive(true);
}

// In the frame of the card's own grant, so the save never holds one without the other.
void ChestOpener::recordReveal() {
    if (revealed_ >= slots_) closePendingChest(engine());
    else keys::pendingChestCardsShown.write(engine().guardedPrefs(), revealed_);
}

void ChestOpener::revealCard(int slot) {
    // Raised before the check below, so a slot without cards is counted too.
    ++revealed_;
    const auto index = static_cast<size_t>(slot);
    // The chest content is checked when it is loaded; a list missing here is a fault of the scene.
    if (index >= cards.size() || cards[index].empty()) {
        std::cerr << "dicewall: " << typeName() << " has no cards for slot " << slot + 1 << "\n";
        return;
    }
    const auto& templates = cards[index];
    // The list size is passed as the upper bound, so this relies on range leaving that bound out:
    // 4 templates need a pick from 0 to 3.
    int pick = engine().random().range(0, static_cast<int>(templates.size()));
    engine::Object* card = scene().instantiate(templates[static_cast<size_t>(pick)], cardParent);
    // A slot with no entry in cardPlaces leaves its card where the template put it.
    if (card && index < cardPlaces.size()) moveWidgets(*card, cardPlaces[index]);
}

void ChestOpener::reflect(engine::Reflection& r) {
    r.field("buttonClaim", &buttonClaim);
    r.field("opening", &opening);
    r.field("openCard1", &openCard1);
    r.field("openCard2", &openCard2);
    r.field("slots", &slots_);
    r.field("revealed", &revealed_);
}

}  // namespace dw
