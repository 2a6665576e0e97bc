#pragma once
// Opens one chest of the chest scene: when the chest's object becomes active it plays its
// opening sound and reveals one card per slot on a fixed timetable in game time, then shows
// the claim button:
//
//   1.5 s after the chest is shown the first card, then one every 1.5 s; the claim
//   button 1.0 s after the last card.
//
// Each card is drawn uniformly from its slot's list of card templates with the engine's
// random source, created under `cardParent` at its slot's place on the canvas, and grants
// its contents itself as it appears; the count of cards shown is saved in the same frame,
// and the last card closes the chest kept in the save (core/ChestGrant.h). A chest opened
// again after a quit starts after the cards it had shown (resumeAfter), on the same
// timetable. Deactivating the chest ends the reveal; the cards already shown stay (they
// hang under their own parent, so nothing grants twice).
// The four chests (BossChest, SilverChest, EpicChest, MagicChest, in ChestOpeners.h) differ
// only in their number of slots and in their lists.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace dw {

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class ChestOpener : public engine::Component {
public:
    static constexpr double kFirstCardSeconds = 1.5;  ///< game seconds from the chest to its first card
    static constexpr double kCardSeconds = 1.5;       ///< game seconds between two cards
    static constexpr double kClaimSeconds = 1.0;      ///< game seconds from the last card to the claim button

    /// Slot i's card templates (slot 1 is `cards[0]`), one list per slot of the chest.
    std::vector<std::vector<std::string>> cards;
    engine::Animator* reopenChest = nullptr;  ///< the chest's own open animation, taken when it starts
    engine::Object* buttonClaim = nullptr;
    engine::AudioSource* opening = nullptr;    ///< played when the chest is shown
    engine::AudioSource* openCard1 = nullptr;  ///< played with the first card
    engine::AudioSource* openCard2 = nullptr;  ///< played with every later card
    engine::Object* cardParent = nullptr;      ///< where the cards are created
    std::vector<engine::Vec2> cardPlaces;      ///< top-left canvas point of slot i's card

    int slotCount() const { return slots_; }
    /// Cards revealed of this chest, those shown before a quit included.
    int revealed() const { return revealed_; }
    /// The next opening starts after the first `shown` cards, shown before a quit.
    void resumeAfter(int shown);

    void start() override;
    void onEnable() override;
    void reflect(engine::Reflection& r) override;

protected:
    explicit ChestOpener(int slots) : slots_(slots) {}

private:
    engine::Sequence OpenChest();
    void revealCard(int slot);

    void recordReveal();

    std::int32_t slots_;
    std::int32_t revealed_ = 0;
    std::int32_t resumeAfter_ = 0;
};

}  // namespace dw
