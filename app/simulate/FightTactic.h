#pragma once
// How a simulated player sends units in a fight. Two tactics:
//   dearest first  every unit the battle energy buys, the dearest type first
//   counter        as a thinking player: in a battle each opponent unit on the field is met by
//                  the type that trades best for its price in that duel (health, damage a
//                  second, reach and pace of both, as the upgrade screens and the field show them),
//                  waiting for the energy it costs; with no opponent unit left unmet, spare
//                  energy pushes with the type that does best against the opponent's types.
//                  In a raid (the base's dice shoot whatever comes) it sends the type with the
//                  most health and damage for its raid price.
#include <array>
#include <memory>
#include <string>

namespace dw::app {

class Turn;

class FightTactic {
public:
    virtual ~FightTactic() = default;
    /// One look at the fight scene ("Battle" or "Raid"): the units sent now.
    virtual void sendUnits(Turn& turn, const std::string& scene) = 0;
};

std::unique_ptr<FightTactic> dearestFirst();
std::unique_ptr<FightTactic> counterTactic();

/// How a duel of two units ends: above 1 the first wins, by that factor of the time it
/// needs to kill the other against the time the other needs to kill it.
struct FighterStats {
    double health = 1, damagePerSecond = 0, reach = 0, speed = 1;
};
double duelMargin(const FighterStats& mine, const FighterStats& theirs);
/// What sending `type` against a foe of `theirType` gains per battle energy spent.
double tradeValue(const FighterStats& mine, int type, const FighterStats& theirs, int theirType);
/// The type (1 to 4) that trades best against the foe, of the player's four as they stand.
int counterTo(const std::array<FighterStats, 4>& mine, const FighterStats& foe, int foeType);

}  // namespace dw::app
