#!/usr/bin/env python3
"""Writes dicewall's authored numbers: the level tables, the enemy kinds and the chests' cards.

Each asset in assets/tables/ is one JSON object of named tables; entry i of a table is
the value at level i + 1 (for the turret, die level i). The shapes are described in
assets/tables/README.md. assets/enemy_kinds.json describes the enemies the waves send,
assets/chests.json the cards of the four chests (see CHEST_RICHNESS below).
Change them here, run this script and commit the script and the files together.

    python3 tools/generate_tables.py            # rewrite the files
    python3 tools/generate_tables.py --check    # fail if a committed file is stale

Standard library only.
"""

import argparse
import json
import math
import pathlib
import sys

PER_LINE = 20  # numbers per line, so a changed level shows as a small diff


def nearest(x):
    """Rounds half up: 2.5 gives 3 (Python's round() would give 2)."""
    return int(math.floor(x + 0.5))


def levels(count):
    return range(1, count + 1)


def steps(level):
    """Upgrades bought to reach `level`: 0 at level 1."""
    return level - 1


def price(base, scale, power):
    """A price that grows with every level but ever more slowly (power below 1)."""
    return lambda level: nearest(base + scale * steps(level) ** power)


# The gems an upgrade asks for every card it asks. Cards come from chests and gems buy
# chests, so the gems an upgrade asks must leave room for both: the cards of a chest ask a
# small part of its price (at most a tenth: the lucky chest's 13 cards 3 to 7 gems of its
# 70), so a player who spends its gems on a chest can use its cards on the gems of the next
# boss or two, and cards, not gems, hold the upgrades back. At half a gem a card the gems
# ran out first: a player who bought chests kept hundreds of cards it could not use.
GEMS_PER_CARD = 0.25


def upgrade_prices(card_table, gem_table, card_price, count):
    """The card price of every level and its gem price, GEMS_PER_CARD gems a card, at least 1."""
    cards = [card_price(l) for l in levels(count)]
    return {card_table: cards, gem_table: [max(1, nearest(GEMS_PER_CARD * c)) for c in cards]}


def tower_damage():
    count = 1000
    # Bonus steps of 5 %: two a level (an early upgrade is +10 %), and the step grows, so
    # level 1000 is +11976 steps (about 600 times the base damage). Bullets and the builder
    # already multiply a board several times over; a stronger damage track let a player who
    # upgrades outgrow every boss.
    return count, {
        "damage": [nearest(2 * steps(l) * (1 + steps(l) / 200)) for l in levels(count)],
        **upgrade_prices("nextLevelDamageCard", "nextLevelDamageGem", price(2, 3, 0.6), count),
    }


def tower_attack_speed():
    count = 100
    # Hundredths of a second off the 1 s between shots, from 0 at level 1 to 75 at level
    # 100, most of it early (8 at level 2, 38 at level 26): the interval ends at 0.25 s
    # and never reaches zero.
    return count, {
        "attackSpeed": [nearest(75 * (steps(l) / (count - 1)) ** 0.5) for l in levels(count)],
        **upgrade_prices("nextLevelSpeedCard", "nextLevelSpeedGem", price(3, 2, 0.9), count),
    }


def tower_bullet():
    count = 10
    # Projectiles per shot: one more with every level, 1 at level 1 to 10 at level 10, so
    # no upgrade is bought for nothing. Few levels and a strong effect (the second bullet
    # doubles a turret's damage, later ones add less and less), so prices grow by 60 % a level.
    return count, {
        "bullet": [1 + steps(l) for l in levels(count)],
        **upgrade_prices("nextLevelBulletCard", "nextLevelBulletGem", lambda l: nearest(5 * 1.6 ** steps(l)), count),
    }


DIE_LEVELS = 12  # die levels 0 to 11 (kDieLevels in src/board/DieLevels.h)
BUILDER_TOP = 6  # new dice are at most level 6 of 0..11, so merging still matters


def tower_builder():
    count = 100
    # The die level of bought dice: 0 at level 1, 6 at level 100, the first step soon
    # (level 4, after six builder upgrades: every die bought is then worth two) and each
    # later one further off (level 12, 26, 45, 70, 100).
    def builder(level):
        return int(math.floor(BUILDER_TOP * (steps(level) / (count - 1)) ** 0.5 + 1e-9))

    # Builder upgrades bought in all (never reset) needed to leave each level; it rises
    # by at least 2 a level, so one upgrade never passes two thresholds.
    def experience(level):
        return 2 * level + level * level // 25

    return count, {
        "builder": [builder(l) for l in levels(count)],
        **upgrade_prices("nextLevelBuilderCard", "nextLevelBuilderGem", price(2, 1.5, 0.8), count),
        "XP": [experience(l) for l in levels(count)],
    }


def tower_income():
    count = 1000
    # Income steps of 10 %, one per level.
    return count, {
        "income": [steps(l) for l in levels(count)],
        **upgrade_prices("nextLevelIncomeCard", "nextLevelIncomeGem", price(2, 2.5, 0.6), count),
    }


# The four army types: hit points and damage at level 1, their growth per level, a
# price factor and how quickly experience thresholds climb (a smaller divisor is slower).
ARMY = {
    1: dict(name="Tiger", hp=120, damage=14, hp_growth=0.10, damage_growth=0.12, cost=1.0, xp_divisor=200, xp_step=2),
    2: dict(name="Serenity", hp=260, damage=8, hp_growth=0.12, damage_growth=0.08, cost=1.1, xp_divisor=160, xp_step=2),
    3: dict(name="Falcon", hp=80, damage=20, hp_growth=0.08, damage_growth=0.12, cost=1.2, xp_divisor=160, xp_step=2),
    4: dict(name="Prometheus", hp=200, damage=24, hp_growth=0.11, damage_growth=0.11, cost=1.5, xp_divisor=120, xp_step=3),
}


def army(kind):
    count = 1000
    t = ARMY[kind]

    # Linear growth per level, bent upwards so that late levels still feel: level 1000
    # is (1 + 999 growth) x 3 times level 1.
    def grown(base, growth, level):
        return nearest(base * (1 + growth * steps(level)) * (1 + steps(level) / 500))

    def experience(level):
        return t["xp_step"] * level + level * level // t["xp_divisor"]

    return count, {
        "armyHp": [grown(t["hp"], t["hp_growth"], l) for l in levels(count)],
        "armyDamage": [grown(t["damage"], t["damage_growth"], l) for l in levels(count)],
        **upgrade_prices("nextLevelArmyCard", "nextLevelArmyGem", lambda l: nearest(t["cost"] * (2 + 2 * steps(l) ** 0.65)),
                         count),
        "XP": [experience(l) for l in levels(count)],
    }


MERGE_GAIN = 3.0  # damage of a die over the die of the level below: merging pays


def turret():
    count = DIE_LEVELS
    # Entry i is the turret of a die of level i. A merged die replaces two of the level
    # below, so each level more than doubles the damage; range (world units) and
    # projectile speed (world units per second) grow a little with it.
    def die_level(entry):
        return entry - 1

    return count, {
        "range": [round(6.5 + 0.35 * die_level(e), 4) for e in levels(count)],
        "projectileSpeed": [round(11 + 0.5 * die_level(e), 4) for e in levels(count)],
        "damage": [nearest(10 * MERGE_GAIN ** die_level(e)) for e in levels(count)],
    }


# Enemy strength by campaign difficulty D (one more with every boss beaten). Health grows
# as D^1.35 while the board is young (an enemy of D 1 takes fifteen shots of a level-0
# die), then, from D 6, in step with D, about as fast as the gold of the levels buys dice.
# A compound rise comes on top, each difficulty's own: 10 % from D 1 to D 4, 30 % from D 4
# to D 7, 15 % to D 8, then 3 %, and beyond D 60, which hours of play do not reach, 0.4 %,
# so health stays inside the 32-bit range. Ordinary enemies are a board's daily work; the
# bosses below carry the campaign's tension. Tuned with `dicewall simulate`; the figures
# are in assets/tables/README.md.
HEALTH_BASE = 150
HEALTH_BEND = 6
HEALTH_RISE = [(4, 1.10), (7, 1.30), (8, 1.15), (60, 1.03), (None, 1.004)]  # (below difficulty, rise a difficulty)
# A boss is many enemies' worth of health: a handful in the first three bosses, then the
# boss of level 20 is the first gate (450, about as much health as the boss after it), which
# a player who buys every upgrade but merges only to make room (the simulator's saver) loses
# to a few times and one who never upgrades stands at for hours; from there the share rises
# about as fast as that player's board, so it loses to a boss now and then and wins on the
# gold of the attempts. The shares were first found with
# `dicewall simulate` runs of that player (seeds 1 to 9, five hours), one difficulty at a
# time, since a boss's fights depend only on the bosses before it: each set where a boss
# won at the first try and a boss lost to more than four times in a row were rarest. The
# later ones, which only a player who also merges reaches, rise evenly to D 40. Between the
# difficulties listed they grow evenly (by the same factor a difficulty), beyond the last by
# 2 % a difficulty, and a boss's health is held at BOSS_MOST_HEALTH so it stays inside the
# 32-bit range. Since the x5 claims, the fights' treats and the quarter-gem cards made every
# player stronger, they were retuned on seeds 1 to 3 (one hour and five): the fourth boss
# raised from 70, the fifth from 221, D 6 to 10 by a third and more, D 11 to 17 by a tenth
# (see assets/tables/README.md).
BOSS_SHARES = [(1, 5), (2, 8), (3, 11), (4, 450), (5, 260), (6, 420), (7, 520), (8, 600), (9, 680), (10, 720),
               (11, 755), (12, 881), (13, 1022), (14, 1071), (15, 1124), (16, 1209), (17, 1437), (20, 1605),
               (40, 6000)]  # (difficulty, enemies' health)
BOSS_RISE_BEYOND = 1.02
BOSS_MOST_HEALTH = 2_000_000_000


def growth(d):
    if d <= HEALTH_BEND:
        return d ** 1.35
    return HEALTH_BEND ** 1.35 * d / HEALTH_BEND


def enemy_health(d):
    return nearest(HEALTH_BASE * growth(d) * compound(d))


def compound(d):
    """The compound rise on top of the growth, each difficulty's own rate (HEALTH_RISE)."""
    rise = 1.0
    for step in range(1, d):
        rise *= next(r for until, r in HEALTH_RISE if until is None or step < until)
    return rise


def enemy_gold(d):
    """The bounty: 5 gold at D 1 and 4 more a difficulty, so the board keeps growing."""
    return 5 + 4 * steps(d)


def boss_times(d):
    """The boss's health in enemies' health at difficulty d (BOSS_SHARES)."""
    for (d0, t0), (d1, t1) in zip(BOSS_SHARES, BOSS_SHARES[1:]):
        if d0 <= d <= d1:
            return t0 * (t1 / t0) ** ((d - d0) / (d1 - d0))
    last_d, last_t = BOSS_SHARES[-1]
    return last_t * BOSS_RISE_BEYOND ** (d - last_d)


def enemy():
    count = 1000
    return count, {
        "health": [enemy_health(d) for d in levels(count)],
        "gold": [enemy_gold(d) for d in levels(count)],
    }


def boss():
    count = 1000
    # The boss's own tables: many enemies' health (BOSS_SHARES) and an enemy's bounty.
    return count, {
        "health": [min(nearest(boss_times(d) * enemy_health(d)), BOSS_MOST_HEALTH) for d in levels(count)],
        "gold": [enemy_gold(d) for d in levels(count)],
    }


MISSION_TOP = 1000  # mission levels; the last "XP" entry is out of reach, so the level stops there
NEVER = 2 ** 31 - 1  # the largest whole number the game keeps


def missions():
    count = MISSION_TOP
    # The mission level rises with mission experience, one point per daily reset. A level
    # lasts one reset at first and ever longer later: the threshold to leave level L is
    # L + floor((L - 1)^2 / 400) resets in all (1, 2, 3, ... then gaps widen: level 100
    # is left after 124 resets, level 500 after 1122).
    def experience(level):
        return NEVER if level == count else level + steps(level) ** 2 // 400

    # A cycle's six missions ask about half an hour of play at the first levels (some 700
    # enemies and 4 bosses, 100 dice bought and 80 merges, 20000 gold and 40 gems earned,
    # as estimated from the simulator's first-hour runs) and grow ever more slowly with the
    # level; the rewards grow in steps. Every target is at least 1.
    return count, {
        "XP": [experience(l) for l in levels(count)],
        "gemMission1": [10 + steps(l) // 5 for l in levels(count)],
        "targetMission1": [price(700, 20, 0.9)(l) for l in levels(count)],
        "goldMission2": [25 + 2 * (steps(l) // 5) for l in levels(count)],
        "targetMission2": [4 + steps(l) // 4 for l in levels(count)],
        "chestMission3": [1 for l in levels(count)],
        "targetMission3": [price(100, 5, 0.9)(l) for l in levels(count)],
        "gemMission4": [10 + steps(l) // 5 for l in levels(count)],
        "targetMission4": [price(80, 4, 0.9)(l) for l in levels(count)],
        "goldMission5": [price(2000, 200, 0.9)(l) for l in levels(count)],
        "targetMission5": [price(20000, 2000, 0.95)(l) for l in levels(count)],
        "chestMission6": [1 for l in levels(count)],
        "targetMission6": [price(40, 2, 0.9)(l) for l in levels(count)],
    }


RAID_WEAPONS = 40  # weapon numbers 0 to 39: the far end of the hardest raid preset


def raid_dice():
    count = RAID_WEAPONS
    # The dice a raid base can place, by weapon number: the entry at level n is weapon
    # number n - 1. Ever stronger, from a level-0 die that a few level-1 Tigers take apart
    # to a level-11 die that needs an upgraded army; range in world units.
    def weapon(level):
        return steps(level)

    return count, {
        "dieLevel": [weapon(l) * 12 // count for l in levels(count)],
        "health": [nearest(90 * 1.11 ** weapon(l)) for l in levels(count)],
        "damage": [nearest(4 * 1.085 ** weapon(l)) for l in levels(count)],
        "shotsPerMinute": [nearest(46 + 40 * weapon(l) / (count - 1)) for l in levels(count)],
        "range": [round(3.2 + 0.04 * weapon(l), 2) for l in levels(count)],
    }


def assets():
    yield "tower_damage", tower_damage()
    yield "tower_attack_speed", tower_attack_speed()
    yield "tower_bullet", tower_bullet()
    yield "tower_builder", tower_builder()
    yield "tower_income", tower_income()
    for kind in sorted(ARMY):
        yield f"army{kind}", army(kind)
    yield "enemy", enemy()
    yield "boss", boss()
    yield "raid_dice", raid_dice()
    yield "turret", turret()
    yield "missions", missions()


# The enemies the waves send, by template name: the picture, the level tables of its
# health and bounty, the size (1 is one board cell), the walking speed in world units per
# physics step (50 steps a second), the seconds from death to removal, and whether it
# counts as a boss.
# A boss gives way to a player it keeps beating: 7 % less health for each defeat in a row at
# its level, up to 85 %. A player who never upgrades (the idle policy) then passes each boss
# wall within an hour of meeting it (12 or 13 defeats), while a player who upgrades, who
# seldom loses more than three times in a row, meets bosses at nearly their full strength.
ENEMY_KINDS = {
    "Enemy": dict(picture="enemy", tables="enemy", scale=1.0, speed=0.02, removalDelay=0.5, boss=False),
    "Boss": dict(picture="boss", tables="boss", scale=1.6, speed=0.012, removalDelay=1.0, boss=True,
                 giveWayPerDefeat=0.07, mostGiveWay=0.85),
}


# The wave layout: level n plays entry (n - 1) mod the number of levels listed, and every
# fifth level ends in a boss wave. The four levels between two bosses are a single wave
# each, 14 enemies at first and one more every 12 levels (up to 40): the campaign comes to
# a boss every few minutes, so a player who has outgrown the last boss soon meets a harder
# one. A boss level's waves grow in count (2 at first, one more every 15 levels, up to 5)
# and in enemies (8, one more every 4 levels, up to 28), and from level 16 it plays its
# first four waves a second time before its boss: every attempt at a boss pays the gold of
# a long level, so a player who loses to a boss comes back stronger. Enemies come 3 s apart
# at level 1, the first levels' pace, ever closer to 1.45 s at level 26, then 0.01 s closer
# a level down to 1.1 s: closer than that, a board of a few high dice, all aiming at the
# front enemy, cannot keep up however strong its dice. The list is long enough that no run
# comes back to its start.
WAVES = dict(levels=1000, start_delay=5, wave_gap=3, boss_every=5,
             level_enemies_first=14, level_enemies_step=12, level_enemies_most=40,
             boss_waves_first=2, boss_waves_step=15, boss_waves_most=5,
             boss_enemies_first=8, boss_enemies_step=4, boss_enemies_most=28,
             boss_waves_twice_from=16, boss_waves_again=4,
             spacing_first=3.0, spacing_settles=26, spacing_settled=1.45, spacing_drop=0.01, spacing_least=1.1)


def spacing(n):
    """Seconds between two enemies of a wave at level n."""
    w = WAVES
    first, settles, settled = w["spacing_first"], w["spacing_settles"], w["spacing_settled"]
    if n < settles:
        return round(settled + (first - settled) * (settles - n) / (settles - 1), 3)
    return round(max(settled - w["spacing_drop"] * (n - settles), w["spacing_least"]), 3)


def growing(n, first, step, most):
    return min(first + steps(n) // step, most)


def wave_level(n):
    w = WAVES
    gap = spacing(n)
    if n % w["boss_every"]:
        enemies = growing(n, w["level_enemies_first"], w["level_enemies_step"], w["level_enemies_most"])
        return {"waves": [{"enemies": enemies, "spacing": gap}]}
    waves = growing(n, w["boss_waves_first"], w["boss_waves_step"], w["boss_waves_most"])
    enemies = growing(n, w["boss_enemies_first"], w["boss_enemies_step"], w["boss_enemies_most"])
    plan = [{"enemies": enemies + i, "spacing": gap} for i in range(waves)]
    if n >= w["boss_waves_twice_from"]:
        plan += plan[:w["boss_waves_again"]]
    return {"waves": plan + [{"enemies": 1, "spacing": 0, "boss": True}]}


def waves_file():
    w = WAVES
    head = {
        "comment": "Written by tools/generate_tables.py. Level n plays levels[(n - 1) mod "
                   f"{w['levels']}]; every {w['boss_every']}th level ends in a boss wave. Times are seconds of game time.",
        "levelStartDelay": w["start_delay"],
        "waveGap": w["wave_gap"],
    }
    lines = ["{"] + [f"  {json.dumps(k)}: {json.dumps(v)}," for k, v in head.items()] + ['  "levels": [']
    levels_ = [json.dumps(wave_level(n)) for n in levels(w["levels"])]
    lines += [f"    {text}," for text in levels_[:-1]] + [f"    {levels_[-1]}", "  ]", "}"]
    return "\n".join(lines) + "\n"


def data_files(root):
    """Authored data that is not a level table: (path, text)."""
    yield root / "enemy_kinds.json", json.dumps(ENEMY_KINDS, indent=2) + "\n"
    yield root / "waves.json", waves_file()
    yield root / "chests.json", render_chests(chests())


# --- Chests -----------------------------------------------------------------------------
#
# Every card of a chest is a fixed amount of one thing: tower cards of one track, cards of
# one army type, gold, gems or energy (a bundle gives cards of every track or type). The
# amounts are a base amount times the chest's richness, so a dearer chest gives more per
# card as well as more cards: per gem spent, silver gives a third more than lucky, and
# epic and magic two thirds more.
CHEST_RICHNESS = {"BossChest": 1, "SilverChest": 2, "EpicChest": 3, "MagicChest": 5}

# Base amounts, for the lucky chest that every boss pays. The first two tower cards of every
# chest are bundles, a card of every track each, so every chest moves every track on (early
# upgrades ask 2 to 5 cards of their track): no chest leaves a player without the track it
# needs, which made one game's boss fights much harder than another's. The army cards, the
# last slot and the magic chest's third tower card add the luck.
TOWER_CARDS = 3
ARMY_CARDS = 3
BUNDLE_CARDS = 1   # of every track or type at once
GOLD = 500         # a level reward is 100 gold a difficulty: a card is worth a few levels early on
GEMS = 5           # never near a chest's price, so chests do not pay for themselves
ENERGY = 5         # half a fight's entry

# Each track's picture, as the tower screen shows it.
TOWER_TRACKS = [("damage", "damage"), ("attackSpeed", "speed"), ("bullet", "bullets"),
                ("builder", "die0"), ("income", "income")]


def tower_cards(m):
    return [{"grant": "CardReward", "picture": picture, track: TOWER_CARDS * m} for track, picture in TOWER_TRACKS]


def army_cards(m):
    return [{"grant": "CardArmy", "picture": f"army{t}", f"army{t}": ARMY_CARDS * m} for t in sorted(ARMY)]


def currency_cards(m):
    return [{"grant": "CardRewardGold", "picture": "gold", "gold": GOLD * m},
            {"grant": "CardRewardGem", "picture": "gem", "gem": GEMS * m},
            {"grant": "CardRewardEnergy", "picture": "energy", "energy": ENERGY * m}]


def tower_bundle(m):
    tower = {"grant": "CardReward", "picture": "wall"}
    tower.update({track: BUNDLE_CARDS * m for track, _ in TOWER_TRACKS})
    return tower


def bundle_cards(m):
    tower = tower_bundle(m)
    army_bundle = {"grant": "CardArmy", "picture": "army"}
    army_bundle.update({f"army{t}": BUNDLE_CARDS * m for t in sorted(ARMY)})
    return [tower, army_bundle]


def chests():
    """Each chest's slots, each a list of cards one is drawn from. Tower cards come first and
    most often (the campaign needs them; the first two are bundles), army cards for the
    fights, and the last slot now and then pays gold, gems or energy instead."""
    def slots(name):
        m = CHEST_RICHNESS[name]
        mixed = army_cards(m) + currency_cards(m)
        return {
            "BossChest": [[tower_bundle(m)], [tower_bundle(m)], mixed],
            "SilverChest": [[tower_bundle(m)], [tower_bundle(m)], army_cards(m), mixed],
            "EpicChest": [[tower_bundle(m)], [tower_bundle(m)], army_cards(m), army_cards(m) + bundle_cards(m), mixed],
            "MagicChest": [[tower_bundle(m)], [tower_bundle(m)], tower_cards(m) + bundle_cards(m), army_cards(m),
                           army_cards(m) + bundle_cards(m), mixed],
        }[name]
    return {name: slots(name) for name in CHEST_RICHNESS}


def render_chests(content):
    lines = ["{",
             '  "comment": "Written by tools/generate_tables.py: change the script, not this file. '
             'Each chest lists its slots; each slot the cards one is drawn from.",']
    names = list(content)
    for index, name in enumerate(names):
        lines.append(f'  "{name}": [')
        slot_texts = []
        for cards in content[name]:
            body = ",\n      ".join(json.dumps(card) for card in cards)
            slot_texts.append(f"    [\n      {body}\n    ]")
        lines.append(",\n".join(slot_texts))
        lines.append("  ]" + ("," if index + 1 < len(names) else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def render(tables):
    lines = ["{"]
    names = list(tables)
    for index, name in enumerate(names):
        values = tables[name]
        rows = [", ".join(str(v) for v in values[i:i + PER_LINE]) for i in range(0, len(values), PER_LINE)]
        body = ",\n    ".join(rows)
        comma = "," if index + 1 < len(names) else ""
        lines.append(f'  "{name}": [\n    {body}\n  ]{comma}')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=root / "assets", help="the assets folder")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = parser.parse_args()

    files = []
    for name, (count, tables) in assets():
        for table, values in tables.items():
            assert len(values) == count, f"{name}: {table} has {len(values)} levels, not {count}"
        files.append((args.out / "tables" / f"{name}.json", render(tables)))
    files.extend(data_files(args.out))

    stale = []
    for path, text in files:
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    if stale:
        for path in stale:
            print(f"{path}: differs from tools/generate_tables.py; run it and commit the result", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
