#pragma once
// Every value the game keeps between runs, named once: its key, its store (sealed
// GuardedPrefs or the plain text Prefs), its type and its new-game default. The platform
// services' own values are listed beside them, in platform/services/ServiceKeys.h. Reads and
// writes go through these records, so a misspelt key is a compile error rather than a
// silent new value with its default. A new stored value gets its record here, beside its
// kin, and nowhere else.
#include <cstdint>

#include "platform/services/ServiceKeys.h"
#include "platform/store/KeyRecords.h"

namespace dw::keys {

using store::BoolFamily;
using store::BoolKey;
using store::IntFamily;
using store::IntKey;
using store::KeyFamily;
using store::TextKey;

// Balances.
inline constexpr IntKey Gold{"Gold", 500};
inline constexpr IntKey Gem{"Gem", 20};

// Server-time stamps (plain text, layout yyyy-MM-dd-HH-mm-ss).
inline constexpr TextKey ExitTime{"ExitTime", ""};
inline constexpr TextKey StartTimeMissions{"StartTimeMissions", "2020-07-11-12-10-15"};

// The board: the die price and one cell per number, 999999 marking an empty cell.
inline constexpr std::int32_t kEmptyCell = 999999;
inline constexpr IntKey buildGold{"buildGold", 10};
inline constexpr IntFamily SaveItemSlot{"SaveItemSlot", "", kEmptyCell, 0, 1 << 16};
// The die in the player's hand, from its pick-up until the drop lands it: its level
// (kEmptyCell when none) and the cell it was taken from. Written in the same frames as
// the cells, so a game killed mid-drag finds the die again at the next start.
inline constexpr IntKey carriedItemId{"carriedItemId", kEmptyCell};
inline constexpr IntKey carriedSlotId{"carriedSlotId", -1};

// First-run guidance: the step to show next.
inline constexpr IntKey Tutorial{"Tutorial", 1};

// The campaign.
inline constexpr IntKey CurrentLevel{"CurrentLevel", 1};
inline constexpr IntKey levelDifficulty{"levelDifficulty", 1};
// Defeats at the wall since the last level won, and whether this streak's hint was shown.
inline constexpr IntKey defeatsInARow{"defeatsInARow", 0};
inline constexpr BoolKey stuckHintShown{"stuckHintShown", false};

// Tower tracks.
inline constexpr IntKey damageLevel{"damageLevel", 1};
inline constexpr IntKey attackSpeedLevel{"attackSpeedLevel", 1};
inline constexpr IntKey bulletLevel{"bulletLevel", 1};
inline constexpr IntKey builderLevel{"builderLevel", 1};
inline constexpr IntKey incomeLevel{"incomeLevel", 1};
inline constexpr IntKey builderXP{"builderXP", 0};
inline constexpr IntKey currentDamageCard{"currentDamageCard", 0};
inline constexpr IntKey currentSpeedCard{"currentSpeedCard", 0};
inline constexpr IntKey currentBulletCard{"currentBulletCard", 0};
inline constexpr IntKey currentBuilderCard{"currentBuilderCard", 0};
inline constexpr IntKey currentIncomeCard{"currentIncomeCard", 0};

// Army types 1 to 4.
inline constexpr IntFamily armyLevel{"army", "Level", 1, 1, 4};
inline constexpr IntFamily armyXP{"army", "XP", 0, 1, 4};
inline constexpr IntFamily currentArmyCard{"currentArmy", "Card", 0, 1, 4};

// Missions 1 to 6: progress counters, claims of this cycle, the mission level.
inline constexpr IntFamily MissionProgressValue{"MissionProgressValue", "", 0, 1, 6};
inline constexpr BoolFamily MissionCompleted{"MissionCompleted", "", false, 1, 6};
inline constexpr IntKey missionLevel{"missionLevel", 1};
inline constexpr IntKey missionXP{"missionXP", 0};

// Mission stars and the two star chests.
inline constexpr IntKey MissionStars{"MissionStars", 0};
inline constexpr BoolFamily rewardOpen{"rewardOpen", "", false, 1, 2};

// A chest paid for or won and not yet fully opened: its number (0: none) and how many of its
// cards were already shown, each of which granted its contents in the frame it appeared. The
// number is written in the frame of the payment and the count in the frame of each card, so
// a game quit or killed mid-opening opens only the rest at the next start.
inline constexpr IntKey pendingChest{"pendingChest", 0};
inline constexpr IntKey pendingChestCardsShown{"pendingChestCardsShown", 0};

// Battles: energy and the fight record; the battle energy a fight scene starts with
// (read only, never written by the game).
inline constexpr IntKey Energy{"Energy", 100};
inline constexpr IntKey Winning{"Winning", 0};
inline constexpr IntKey Losing{"Losing", 0};
inline constexpr IntKey energyBattleInBattle{"energyBattle", 25};
inline constexpr IntKey energyBattleInRaid{"energyBattle", 60};

// Rewarded videos: energy videos watched this mission cycle.
inline constexpr IntKey adsEnergy{"adsEnergy", 0};

// The free treats' allowances: uses this mission cycle (see core/Allowances.h).
inline constexpr IntKey claimX5Used{"claimX5Used", 0};
inline constexpr IntKey energyTopUpUsed{"energyTopUpUsed", 0};
inline constexpr IntKey winClaimX3Used{"winClaimX3Used", 0};
inline constexpr IntKey loseRewardX2Used{"loseRewardX2Used", 0};

}  // namespace dw::keys
