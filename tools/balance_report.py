#!/usr/bin/env python3
"""Plays the balance matrix with `dicewall simulate` and checks the tuning targets.

Every policy plays every seed for the given minutes (in parallel processes); the runs'
JSON is kept, and the figures that assets/tables/README.md quotes are printed as
Markdown, each with the target it is held to.

    python3 tools/balance_report.py                       # 4 policies x seeds 1..3 x 300 minutes
    python3 tools/balance_report.py --minutes 60 --jobs 6 --report runs.html
    python3 tools/balance_report.py --from build/balance  # figures of runs already played
    python3 tools/balance_report.py --from build/balance --bosses  # and the saver's boss fights
    python3 tools/balance_report.py --from build/balance --spans   # and the saver's 20-minute spans
    python3 tools/balance_report.py --minutes 60 --plots build/balance/plots  # and PNG plots

The goals a designer tunes to are one table, GOALS: each is checked per policy over the
seeds (median and range) and drawn as a band on its plot. The plots (`--plots DIR`, needs
matplotlib) show the level, the energy, the minutes spent on each level (walls show as
spikes), the defeats in a row, the fights won and lost by kind, the share of the cards
spent and the dice on the board by die level, policy by policy.

A run that gained no level in its last hour may stand at a wall rather than a dead end: it
is played on for another hour (`--beyond`), and the minute the level it held falls is shown.

The boss fights of the saver, difficulty by difficulty, are what the boss shares in
tools/generate_tables.py were tuned on: a boss no game lost to can be tougher, one a game
lost to five times or more in a row gentler.

The figures need the standard library only; the plots need matplotlib.
"""

import argparse
import concurrent.futures
import json
import pathlib
import statistics
import subprocess
import sys

POLICIES = ["eager", "saver", "upgrader", "idle", "fighter", "chests", "daily"]
NEVER_UPGRADE = {"eager", "idle"}
TOLD_BY = 3  # difficulties lost more than once that a game needs before its trend counts


def play(binary, policy, seed, minutes, out, suffix="", extra=()):
    path = out / f"{policy}-{seed}{suffix}.json"
    subprocess.run([str(binary), "simulate", "--policy", policy, "--seed", str(seed), "--minutes", str(minutes),
                    "--json", str(path), *extra], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def level_at(run, minute):
    level = 1
    for s in run["samples"]:
        if s["minute"] > minute + 1e-9:
            break
        level = s["level"]
    return level


def minute_of_level(run, level):
    for s in run["samples"]:
        if s["level"] >= level:
            return s["minute"]
    return None


def stood_still(run):
    """Levels gained in the run's last hour: none may mean a dead end."""
    return run["finalLevel"] - level_at(run, run["minutesPlayed"] - 60) <= 0


def held_level_falls(run, longer):
    """The minute of the longer run of the same game at which the level held at the end of
    `run` was passed, or None."""
    return minute_of_level(longer, run["finalLevel"] + 1) if longer else None


def by_difficulty(run):
    """The run's boss fights grouped by the difficulty they were fought at, in order."""
    fights = {}
    for b in run["bosses"]:
        fights.setdefault(b["level"] // 5, []).append(b)
    return fights


def health_kept(run):
    """Over the difficulties lost more than once: the mean share of its health the boss kept
    at the wall in the earlier half of the defeats there and in the later half (the middle
    one of an odd count left out), and how many difficulties; None if none."""
    lost = [[b["healthLeft"] for b in fights if b["reachedWall"]] for fights in by_difficulty(run).values()]
    lost = [kept for kept in lost if len(kept) > 1]
    if not lost:
        return None
    earlier = [statistics.mean(k[:len(k) // 2]) for k in lost]
    later = [statistics.mean(k[(len(k) + 1) // 2:]) for k in lost]
    return statistics.mean(earlier), statistics.mean(later), len(lost)


def spans(run):
    """The run's 20-minute spans from the minute it reached level 20: (level at the start,
    level at the end, defeats in the span)."""
    start = minute_of_level(run, 20)
    if start is None:
        return []
    found = []
    t = start
    while t + 20 <= run["minutesPlayed"] + 1e-9:
        lost = sum(1 for d in run["defeats"] if t <= d["minute"] < t + 20)
        found.append((level_at(run, t), level_at(run, t + 20), lost))
        t += 20
    return found


def span_list(runs):
    """Each saver game's spans, "levels: defeats"; an empty span is marked with a "!"."""
    saver = sorted((r for r in runs if r["policy"] == "saver"), key=lambda r: r["seed"])
    return "\n".join(f"- seed {r['seed']}: " + " ".join(f"{a}-{b}: {lost}" + ("" if lost else "!")
                                                      for a, b, lost in spans(r)) for r in saver)


def fmt(x, digits=1):
    return "—" if x is None else f"{x:.{digits}f}"


def check(ok):
    return "yes" if ok else "**no**"


def figures(runs, minutes, played_on=None):
    by = {(r["policy"], r["seed"]): r for r in runs}
    played_on = played_on or {}
    seeds = sorted({r["seed"] for r in runs})
    lines = []
    out = lines.append

    out("| Figure | Target | " + " | ".join(f"seed {s}" for s in seeds) + " | Met |")
    out("|---|---|" + "---|" * len(seeds) + "---|")

    def row(name, target, values, ok, digits=1):
        out(f"| {name} | {target} | " + " | ".join(fmt(v, digits) for v in values) + f" | {check(ok)} |")

    eager = [by.get(("eager", s)) for s in seeds]
    if all(eager):
        boss = [r["milestones"].get("first boss") for r in eager]
        row("eager: first boss (min)", "4 to 8", boss, all(b is not None and 4 <= b <= 8 for b in boss))
        l20 = [r["milestones"].get("level 20") for r in eager]
        row("eager: level 20 (min)", "15 to 30", l20, all(v is not None and 15 <= v <= 30 for v in l20))

    saver = [by.get(("saver", s)) for s in seeds]
    if all(saver):
        worst_window, covered, streaks = [], [], []
        for r in saver:
            windows = [lost for _, _, lost in spans(r)]
            worst_window.append(min(windows) if windows else None)
            covered.append((sum(1 for w in windows if w >= 1), len(windows)))
            streaks.append(r["longestDefeatStreak"])
        row("saver: fewest defeats in 20 min from level 20", "at least 1", worst_window,
            all(w is not None and w >= 1 for w in worst_window), 0)
        out("| saver: 20-minute spans from level 20 with a defeat | all | " +
            " | ".join(f"{k} of {n}" for k, n in covered) + f" | {check(all(k == n for k, n in covered))} |")
        row("saver: longest defeat streak", "at most 5", streaks, all(s <= 5 for s in streaks), 0)

    upgrader = [by.get(("upgrader", s)) for s in seeds]
    if all(upgrader) and all(eager) and minutes >= 60:
        ratio = [level_at(u, 60) / max(level_at(e, 60), 1) for u, e in zip(upgrader, eager)]
        row("upgrader / eager level at 60 min", "at least 1.30", ratio, all(x >= 1.3 for x in ratio), 2)
        for currency in ["gold", "gems", "cards"]:
            share = []
            for r in upgrader:
                earned = sum(r["earned"].get(currency, {}).values())
                spent = sum(r["spent"].get(currency, {}).values())
                share.append(spent / earned if earned else None)
            row(f"upgrader: share of the {currency} earned that was spent", "at least 0.80", share,
                all(x is not None and x >= 0.8 for x in share), 2)
        # Gems wait for the cards held and for the price of a chest: less than a lucky chest
        # beyond what the cards ask is no pile.
        held = [gems_held_in_chests(r, {}) * LUCKY_CHEST_GEMS for r in upgrader]
        row("upgrader: gems held at the end beyond what its cards ask", "below 70 (a lucky chest)", held,
            all(g < LUCKY_CHEST_GEMS for g in held), 0)

    for policy in POLICIES:
        group = [by.get((policy, s)) for s in seeds]
        if not all(group):
            continue
        out(f"| {policy}: level after {minutes:g} min | | " + " | ".join(str(r["finalLevel"]) for r in group) + " | |")
        if minutes > 60:
            cells, ok = [], True
            for r in group:
                gained = r["finalLevel"] - level_at(r, r["minutesPlayed"] - 60)
                falls = held_level_falls(r, played_on.get((policy, r["seed"]))) if gained <= 0 else None
                cells.append(str(gained) if gained > 0 else f"0, level {r['finalLevel']} falls at " + fmt(falls, 0))
                ok = ok and (gained > 0 or falls is not None)
            out(f"| {policy}: levels gained in the last hour (no dead end) | above 0, or the level held falls "
                "within the next hour | " + " | ".join(cells) + f" | {check(ok)} |")
            streaks = [r["longestDefeatStreak"] for r in group]
            if policy in NEVER_UPGRADE:
                # Walls are what a player who never upgrades is meant to meet; a dead end
                # shows in the levels gained above.
                out(f"| {policy}: longest defeat streak | | " + " | ".join(str(x) for x in streaks) + " | |")
            else:
                row(f"{policy}: longest defeat streak", "at most 10 (no wall)", streaks, all(s <= 10 for s in streaks), 0)

    for policy in ["eager", "saver", "upgrader"]:
        group = [by.get((policy, s)) for s in seeds]
        if not all(group):
            continue
        # A boss is met at the start of its difficulty, and fought again after every defeat
        # while the board grows: its first fight should take most of its walk (a defeat all
        # of it), and the health it keeps at the wall should fall from one attempt to the next.
        first = [statistics.mean(fights[0]["walkShare"] for fights in by_difficulty(r).values()) if r["bosses"] else None
                 for r in group]
        row(f"{policy}: share of the walk a boss's first fight used", "at least 0.50", first,
            all(x is not None and x >= 0.5 for x in first), 2)
        # Fewer than a few such difficulties tell nothing: one lost attempt more or less is chance.
        kept = [health_kept(r) for r in group]
        told = [k for k in kept if k and k[2] >= TOLD_BY]
        out(f"| {policy}: health a boss kept at the wall, earlier defeats → later ones (difficulties lost more than once) "
            f"| falls (where {TOLD_BY} or more) | " +
            " | ".join("—" if k is None else f"{k[0]:.2f} → {k[1]:.2f} ({k[2]})" for k in kept) + " | " +
            (check(all(k[1] < k[0] for k in told)) if told else f"— (no game lost twice to {TOLD_BY} bosses)") + " |")
        # The first three bosses and the rest, for comparison with earlier tunings.
        early = [statistics.mean([b["walkShare"] for b in r["bosses"][:3]]) if r["bosses"] else None for r in group]
        later = [statistics.mean([b["walkShare"] for b in r["bosses"][3:]]) if len(r["bosses"]) > 3 else None for r in group]
        out(f"| {policy}: share of the walk the first 3 bosses / the later ones used | | " +
            " | ".join(f"{fmt(e, 2)} / {fmt(l, 2)}" for e, l in zip(early, later)) + " | |")
    speed = [r["simulatedSecondsPerWallSecond"] for r in runs]
    out("")
    out(f"Simulated seconds per second of this machine: {min(speed):.0f} to {max(speed):.0f} "
        f"(mean {statistics.mean(speed):.0f}) over {len(runs)} runs.")
    return "\n".join(lines)


# --- Goals ------------------------------------------------------------------------------
# Each measure reads one run (and the runs of the same seed by policy, `peers`) and gives a
# number or None (not reached). A goal holds for a policy when the median over the seeds
# lies in [low, high] (None: no bound on that side).

def first_boss(run, peers):
    return run["milestones"].get("first boss")


def level_20(run, peers):
    return run["milestones"].get("level 20")


def level_to_upgraders_at_60(run, peers):
    upgrader = peers.get("upgrader")
    if not upgrader or run["minutesPlayed"] < 60 - 1e-9 or upgrader["minutesPlayed"] < 60 - 1e-9:
        return None
    return level_at(run, 60) / max(level_at(upgrader, 60), 1)


def won_share(kind):
    def measure(run, peers):
        fought = [f["won"] for f in run.get("fightLog", []) if f["kind"] == kind]
        return sum(fought) / len(fought) if fought else None
    return measure


def army_types_sent(run, peers):
    return sum(1 for count in run.get("unitsSent", {}).values() if count > 0) if "unitsSent" in run else None


def fewest_defeats_per_span(run, peers):
    windows = [lost for _, _, lost in spans(run)]
    return min(windows) if windows else None


def longest_streak_from_20(run, peers):
    start = minute_of_level(run, 20)
    if start is None:
        return None
    return max((streak for minute, streak in defeat_streaks(run) if minute >= start), default=0)


def cards_spent_share(run, peers):
    earned = sum(run["earned"].get("cards", {}).values())
    return sum(run["spent"].get("cards", {}).values()) / earned if earned else None


LUCKY_CHEST_GEMS = 70  # the cheapest thing gems buy (Shop::kLuckyChestPrice)
GEMS_PER_CARD = 0.25   # what an upgrade asks for each of its cards (tools/generate_tables.py)


def gems_held_in_chests(run, peers):
    """The gems held at the end beyond those the cards held will ask, in lucky chests:
    above 1 they piled up."""
    if not run["samples"]:
        return None
    last = run["samples"][-1]
    spare = last["gems"] - GEMS_PER_CARD * (last["towerCards"] + last["armyCards"])
    return max(0.0, spare) / LUCKY_CHEST_GEMS


GOALS = [
    {"goal": "first boss (min)", "policies": ["eager"], "measure": first_boss, "low": 4, "high": 8, "plot": "level"},
    {"goal": "level 20 (min)", "policies": ["eager"], "measure": level_20, "low": 15, "high": 30, "plot": "level"},
    {"goal": "level at 60 min / upgrader's", "policies": "all but upgrader", "measure": level_to_upgraders_at_60,
     "low": None, "high": 1.25, "plot": "level"},
    {"goal": "share of battles won", "policies": ["fighter"], "measure": won_share("Battle"), "low": 0.4, "high": 0.7,
     "plot": "fights"},
    {"goal": "share of raids won", "policies": ["fighter"], "measure": won_share("Raid"), "low": 0.3, "high": 0.6,
     "plot": "fights"},
    {"goal": "army types sent in fights", "policies": ["fighter"], "measure": army_types_sent, "low": 4, "high": None,
     "plot": "fights"},
    {"goal": "share of battles won sending the dearest unit only", "policies": ["upgrader"], "measure": won_share("Battle"),
     "low": None, "high": 0.25, "plot": "fights"},
    {"goal": "fewest defeats in a 20-minute span from level 20", "policies": ["saver"], "measure": fewest_defeats_per_span,
     "low": 1, "high": None, "plot": "streak"},
    {"goal": "most defeats in a row from level 20", "policies": ["saver"], "measure": longest_streak_from_20,
     "low": None, "high": 5, "plot": "streak"},
    {"goal": "share of the cards earned that was spent", "policies": "all that upgrade", "measure": cards_spent_share,
     "low": 0.8, "high": 1.0, "plot": "cards"},
    {"goal": "gems held at the end beyond what the cards held ask, in lucky chests", "policies": "all that upgrade", "measure": gems_held_in_chests,
     "low": None, "high": 1.0, "plot": None},
]


def goal_policies(goal, policies):
    if goal["policies"] == "all but upgrader":
        return [p for p in policies if p != "upgrader"]
    if goal["policies"] == "all that upgrade":  # eager and idle never spend a card or a gem
        return [p for p in policies if p not in NEVER_UPGRADE]
    return [p for p in goal["policies"] if p in policies]


def in_band(value, goal):
    return value is not None and (goal["low"] is None or value >= goal["low"]) and \
        (goal["high"] is None or value <= goal["high"])


def target_text(goal):
    low, high = goal["low"], goal["high"]
    if low is None:
        return f"at most {high:g}"
    if high is None:
        return f"at least {low:g}"
    return f"{low:g} to {high:g}"


def goal_results(runs):
    """(goal, policy, values by seed, median, met) for every goal and policy played."""
    by_seed = {}
    for r in runs:
        by_seed.setdefault(r["seed"], {})[r["policy"]] = r
    policies = [p for p in POLICIES if any(r["policy"] == p for r in runs)]
    results = []
    for goal in GOALS:
        for policy in goal_policies(goal, policies):
            values = [goal["measure"](peers[policy], peers) for seed, peers in sorted(by_seed.items()) if policy in peers]
            known = [v for v in values if v is not None]
            median = statistics.median(known) if known else None
            results.append((goal, policy, values, median, in_band(median, goal)))
    return results


def goal_table(runs):
    lines = ["| Goal | Policy | Target | Median | Range | Seeds in band | Met |", "|---|---|---|---|---|---|---|"]
    for goal, policy, values, median, met in goal_results(runs):
        known = [v for v in values if v is not None]
        span = f"{min(known):.2f} to {max(known):.2f}" if known else "—"
        inside = sum(1 for v in values if in_band(v, goal))
        missing = len(values) - len(known)
        lines.append(f"| {goal['goal']} | {policy} | {target_text(goal)} | {fmt(median, 2)} | {span} | "
                     f"{inside} of {len(values)}" + (f" ({missing} not reached)" if missing else "") + f" | {check(met)} |")
    return "\n".join(lines)


def defeat_streaks(run):
    """(minute, defeats in a row) at every defeat: a defeat on the level of the one before
    adds to the streak, one on another level starts a new one."""
    found, streak, level = [], 0, None
    for d in run["defeats"]:
        streak = streak + 1 if d["level"] == level else 1
        level = d["level"]
        found.append((d["minute"], streak))
    return found


def streak_over_time(run):
    """Defeats in a row at each sample: the streak stands until the level it was lost on is passed."""
    defeats = list(run["defeats"])
    points, streak, level, i = [], 0, None, 0
    for s in run["samples"]:
        while i < len(defeats) and defeats[i]["minute"] <= s["minute"] + 1e-9:
            streak = streak + 1 if defeats[i]["level"] == level else 1
            level = defeats[i]["level"]
            i += 1
        if level is not None and s["level"] > level:
            streak, level = 0, None
        points.append((s["minute"], streak))
    return points


def minutes_per_level(run):
    """{level: minutes the run spent on it} for every level it left."""
    first = {}
    for s in run["samples"]:
        first.setdefault(s["level"], s["minute"])
    levels = sorted(first)
    return {a: first[b] - first[a] for a, b in zip(levels, levels[1:]) if b == a + 1}


def boss_fights(runs):
    """The saver's boss fights by difficulty: defeats before the win in each game, and the
    share of its walk the boss had made when it fell."""
    saver = sorted((r for r in runs if r["policy"] == "saver"), key=lambda r: r["seed"])
    per_game = []
    for r in saver:
        fights = {}
        for d, bosses in by_difficulty(r).items():
            won = [b["walkShare"] for b in bosses if not b["reachedWall"]]
            fights[d] = (sum(1 for b in bosses if b["reachedWall"]), won[-1] if won else None)
        per_game.append(fights)
    lines = ["| Difficulty | " + " | ".join(f"seed {r['seed']}: defeats, walk" for r in saver) + " |",
             "|---|" + "---|" * len(saver)]
    for d in sorted({d for fights in per_game for d in fights}):
        cells = []
        for fights in per_game:
            lost, share = fights.get(d, (None, None))
            cells.append("" if lost is None else f"{lost}, {fmt(share, 2)}")
        lines.append(f"| {d} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


# --- Plots ------------------------------------------------------------------------------
# One look per policy, told apart by colour, line style and marker alike; the median over the
# seeds is drawn, the range between the lowest and highest seed shaded.

STYLES = {
    "eager": ("#1f77b4", "-", "o"), "saver": ("#d62728", "--", "s"), "upgrader": ("#2ca02c", "-.", "^"),
    "idle": ("#7f7f7f", ":", "v"), "fighter": ("#9467bd", "-", "D"), "chests": ("#ff7f0e", "--", "P"),
    "daily": ("#17becf", "-.", "X"),
}
GOAL_COLOUR = "#2ca02c"


def style(policy):
    colour, line, marker = STYLES.get(policy, ("#000000", "-", "."))
    return {"color": colour, "linestyle": line, "marker": marker, "markevery": 0.1, "markersize": 5, "linewidth": 1.6}


def by_policy(runs):
    group = {}
    for r in runs:
        group.setdefault(r["policy"], []).append(r)
    return [(p, group[p]) for p in POLICIES if p in group]


def over_seeds(series):
    """Median, lowest and highest value at each x the seeds share: series is [(x, y)] per seed."""
    xs = sorted(set.intersection(*(set(x for x, _ in one) for one in series))) if series else []
    values = [dict(one) for one in series]
    rows = [[v[x] for v in values] for x in xs]
    return xs, [statistics.median(r) for r in rows], [min(r) for r in rows], [max(r) for r in rows]


def time_plot(ax, runs, value):
    for policy, group in by_policy(runs):
        xs, mid, low, high = over_seeds([[(s["minute"], value(r, s)) for s in r["samples"]] for r in group])
        if not xs:
            continue
        st = style(policy)
        ax.fill_between(xs, low, high, color=st["color"], alpha=0.12, linewidth=0)
        ax.plot(xs, mid, label=policy, **st)
    ax.set_xlim(0, max(r["minutesPlayed"] for r in runs))
    ax.set_xlabel("minutes of play")
    ax.grid(alpha=0.3)


def band(ax, x0, x1, y0, y1, text):
    ax.add_patch(__import__("matplotlib.patches", fromlist=["Rectangle"]).Rectangle(
        (x0, y0), x1 - x0, y1 - y0, facecolor=GOAL_COLOUR, alpha=0.18, edgecolor=GOAL_COLOUR, hatch="//", linewidth=1))
    ax.annotate(text, (x0, y1), xytext=(2, 2), textcoords="offset points", fontsize=8, color="#1a6b1a")


def goal_of(name):
    return next(g for g in GOALS if g["goal"] == name)


def plot_level(plt, runs, folder):
    fig, ax = plt.subplots(figsize=(9, 5.5))
    time_plot(ax, runs, lambda r, s: s["level"])
    top = max(s["level"] for r in runs for s in r["samples"])
    boss, twenty, ratio = goal_of("first boss (min)"), goal_of("level 20 (min)"), goal_of("level at 60 min / upgrader's")
    band(ax, boss["low"], boss["high"], 4, 6, "goal: eager's first boss")
    band(ax, twenty["low"], twenty["high"], 19, 21, "goal: eager at level 20")
    upgraders = [level_at(r, 60) for r in runs if r["policy"] == "upgrader" and r["minutesPlayed"] >= 60 - 1e-9]
    if upgraders:
        limit = ratio["high"] * statistics.median(upgraders)
        band(ax, 58, 62, 0, limit, f"goal: none above {ratio['high']:g}× upgrader")
        top = max(top, limit)
    ax.set_ylim(0, top * 1.08)
    ax.set_ylabel("level")
    ax.set_title("Level over time (median of the seeds, range shaded)")
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(folder / "level.png", dpi=100)
    plt.close(fig)


def plot_energy(plt, runs, folder):
    fig, ax = plt.subplots(figsize=(9, 4.5))
    time_plot(ax, runs, lambda r, s: s["energy"])
    ax.set_ylim(0, max(s["energy"] for r in runs for s in r["samples"]) * 1.08 + 1)
    ax.set_ylabel("energy held")
    ax.set_title("Energy over time (a fight's entry costs 10)")
    ax.legend(loc="upper right", fontsize=8)
    fig.tight_layout()
    fig.savefig(folder / "energy.png", dpi=100)
    plt.close(fig)


def plot_time_per_level(plt, runs, folder):
    fig, ax = plt.subplots(figsize=(9, 4.5))
    top, last = 0, 1
    for policy, group in by_policy(runs):
        per = [minutes_per_level(r) for r in group]
        levels = sorted(set().union(*per))
        if not levels:
            continue
        mid = [statistics.median([p[l] for p in per if l in p]) for l in levels]
        ax.plot(levels, mid, label=policy, **dict(style(policy), markevery=1))
        top, last = max(top, max(mid)), max(last, levels[-1])
    ax.set_xlim(0.5, last + 0.5)
    ax.set_ylim(0, top * 1.1 + 0.1)
    ax.set_xlabel("level")
    ax.set_ylabel("minutes spent on it")
    ax.set_title("Time per level (median of the seeds that left it): walls show as spikes")
    ax.grid(alpha=0.3)
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(folder / "time_per_level.png", dpi=100)
    plt.close(fig)


def plot_streaks(plt, runs, folder):
    fig, ax = plt.subplots(figsize=(9, 4.5))
    top = 1
    for policy, group in by_policy(runs):
        xs, _, _, worst = over_seeds([streak_over_time(r) for r in group])
        if xs:
            ax.step(xs, worst, where="post", label=f"{policy} (worst seed)", **style(policy))
            top = max(top, max(worst))
    most = goal_of("most defeats in a row from level 20")
    saver20 = [minute_of_level(r, 20) for r in runs if r["policy"] == "saver"]
    saver20 = [m for m in saver20 if m is not None]
    end = max(r["minutesPlayed"] for r in runs)
    if saver20:
        band(ax, statistics.median(saver20), end, 0, most["high"], f"goal: saver from level 20, at most {most['high']} in a row")
    ax.set_xlim(0, end)
    ax.set_ylim(0, max(top, most["high"]) + 1)
    ax.set_xlabel("minutes of play")
    ax.set_ylabel("defeats in a row")
    ax.set_title("Defeats in a row (no level cleared between them)")
    ax.grid(alpha=0.3)
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(folder / "defeats_in_a_row.png", dpi=100)
    plt.close(fig)


def plot_fights(plt, runs, folder):
    groups = by_policy(runs)
    fig, (counts, shares) = plt.subplots(1, 2, figsize=(12, 4.8))
    kinds = [("Battle", True, "won battles", "#4c9be8", ""), ("Battle", False, "lost battles", "#a9cdf3", "xx"),
             ("Raid", True, "won raids", "#e8884c", ".."), ("Raid", False, "lost raids", "#f3c6a9", "\\\\")]
    width = 0.2
    for k, (kind, won, label, colour, hatch) in enumerate(kinds):
        mids, errs = [], [[], []]
        for _, group in groups:
            values = [sum(1 for f in r.get("fightLog", []) if f["kind"] == kind and f["won"] == won) for r in group]
            mid = statistics.median(values)
            mids.append(mid)
            errs[0].append(mid - min(values))
            errs[1].append(max(values) - mid)
        xs = [i + (k - 1.5) * width for i in range(len(groups))]
        counts.bar(xs, mids, width, yerr=errs, capsize=2, label=label, color=colour, hatch=hatch, edgecolor="#333")
    counts.set_xticks(range(len(groups)), [p for p, _ in groups])
    counts.set_ylabel("fights (median, range as bars)")
    counts.set_title("Fights won and lost by kind")
    counts.legend(loc="upper left", fontsize=8)
    counts.grid(axis="y", alpha=0.3)
    for k, (kind, marker) in enumerate([("Battle", "o"), ("Raid", "s")]):
        goal = goal_of("share of battles won" if kind == "Battle" else "share of raids won")
        xs, mids, lows, highs = [], [], [], []
        for i, (policy, group) in enumerate(groups):
            values = [v for v in (won_share(kind)(r, {}) for r in group) if v is not None]
            if values:
                xs.append(i + (k - 0.5) * 0.3)
                mids.append(statistics.median(values))
                lows.append(mids[-1] - min(values))
                highs.append(max(values) - mids[-1])
            if policy in goal["policies"]:
                x = i + (k - 0.5) * 0.3
                band(shares, x - 0.13, x + 0.13, goal["low"], goal["high"], f"goal: {kind.lower()}s")
        shares.errorbar(xs, mids, yerr=[lows, highs], fmt=marker, capsize=3, label=f"{kind.lower()}s won",
                        color="#4c9be8" if kind == "Battle" else "#e8884c", markeredgecolor="#333")
    shares.set_xticks(range(len(groups)), [p for p, _ in groups])
    shares.set_ylim(0, 1.05)
    shares.set_ylabel("share won (median, range as bars)")
    shares.set_title("Share of fights won")
    shares.legend(loc="upper right", fontsize=8)
    shares.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(folder / "fights.png", dpi=100)
    plt.close(fig)


def plot_cards(plt, runs, folder):
    groups = by_policy(runs)
    fig, ax = plt.subplots(figsize=(8, 4))
    goal = goal_of("share of the cards earned that was spent")
    held_to = goal_policies(goal, [p for p, _ in groups])
    for i, (policy, group) in enumerate(groups):
        values = [v for v in (cards_spent_share(r, {}) for r in group) if v is not None]
        if values:
            mid = statistics.median(values)
            ax.bar(i, mid, 0.6, yerr=[[mid - min(values)], [max(values) - mid]], capsize=3, color=STYLES[policy][0],
                   edgecolor="#333", hatch="//" if policy in held_to else "")
        if policy in held_to:
            band(ax, i - 0.4, i + 0.4, goal["low"], goal["high"], "goal")
    ax.set_xticks(range(len(groups)), [p for p, _ in groups])
    ax.set_ylim(0, 1.1)
    ax.set_ylabel("cards spent / cards earned")
    ax.set_title("Share of the cards earned that was spent (median, range as bars)")
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(folder / "cards.png", dpi=100)
    plt.close(fig)


def dice_shares(group, levels, minutes_per_bin=1):
    """Minute bins and, for each die level, its share of the dice on the board in each bin,
    over every seed's samples with dice on the board (a visit to a fight or a chest has none)."""
    bins = {}
    for r in group:
        for s in r["samples"]:
            if sum(s["dice"]):
                counts = bins.setdefault(int(s["minute"] // minutes_per_bin), [0] * len(s["dice"]))
                for level, n in enumerate(s["dice"]):
                    counts[level] += n
    xs = sorted(bins)
    shares = [[bins[b][level] / sum(bins[b]) for b in xs] for level in levels]
    return [(b + 0.5) * minutes_per_bin for b in xs], shares


def plot_dice(plt, runs, folder):
    groups = by_policy(runs)
    columns = min(4, len(groups))
    rows = (len(groups) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(3.6 * columns, 3.2 * rows), squeeze=False, sharey=True)
    levels = len(runs[0]["samples"][0]["dice"])
    colours = plt.get_cmap("viridis")([i / max(levels - 1, 1) for i in range(levels)])
    used = sorted({i for r in runs for s in r["samples"] for i, n in enumerate(s["dice"]) if n})
    for ax, (policy, group) in zip(axes.flat, groups):
        xs, shares = dice_shares(group, used)
        ax.stackplot(xs, shares, colors=[colours[l] for l in used], labels=[f"die level {l}" for l in used])
        ax.set_xlim(0, xs[-1] if xs else 1)
        ax.set_ylim(0, 1)
        ax.set_title(policy, fontsize=10)
        ax.set_xlabel("minutes of play", fontsize=8)
    for ax in axes.flat[len(groups):]:
        ax.axis("off")
    axes[0][0].set_ylabel("share of the dice on the board")
    handles, labels = axes[0][0].get_legend_handles_labels()
    spare = axes.flat[len(groups)] if len(groups) < rows * columns else None
    (spare or axes[0][0]).legend(handles[::-1], labels[::-1], loc="center" if spare else "upper left", fontsize=8,
                                 ncol=2, title="higher levels on top")
    fig.suptitle("Dice on the board by die level (share of all the seeds' dice, minute by minute)")
    fig.tight_layout()
    fig.savefig(folder / "dice.png", dpi=100)
    plt.close(fig)


def write_plots(runs, folder):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print(f"the plots need matplotlib (Debian: python3-matplotlib, for /usr/bin/python3); {sys.executable} has none",
              file=sys.stderr)
        return False
    folder.mkdir(parents=True, exist_ok=True)
    for plot in (plot_level, plot_energy, plot_time_per_level, plot_streaks, plot_fights, plot_cards, plot_dice):
        plot(plt, runs, folder)
    return True


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", type=pathlib.Path, default=root / "build" / "ci" / "dicewall")
    parser.add_argument("--minutes", type=float, default=300)
    parser.add_argument("--seeds", default="1..3", help="a range a..b or a list a,b")
    parser.add_argument("--policies", default=",".join(POLICIES))
    parser.add_argument("--jobs", type=int, default=4, help="runs played at once")
    parser.add_argument("--out", type=pathlib.Path, default=root / "build" / "balance", help="folder of the runs' JSON")
    parser.add_argument("--from", dest="source", type=pathlib.Path, help="read the runs' JSON from here, play nothing")
    parser.add_argument("--report", type=pathlib.Path, help="also write one HTML report of every run (plays them again)")
    parser.add_argument("--bosses", action="store_true", help="also list the saver's boss fights by difficulty")
    parser.add_argument("--spans", action="store_true", help="also list the saver's 20-minute spans from level 20")
    parser.add_argument("--plots", type=pathlib.Path, help="also write the PNG plots to this folder (needs matplotlib)")
    parser.add_argument("--adverts", choices=["none", "instant"], default="none", help="rewarded videos in the runs")
    parser.add_argument("--days", type=int, default=7, help="days the daily player plays")
    parser.add_argument("--session", type=float, default=10, help="minutes of the daily player's session")
    parser.add_argument("--beyond", type=float, default=60,
                        help="minutes a run that gained no level in its last hour is played on")
    args = parser.parse_args()

    if ".." in args.seeds:
        a, b = args.seeds.split("..")
        seeds = list(range(int(a), int(b) + 1))
    else:
        seeds = [int(s) for s in args.seeds.split(",")]
    policies = args.policies.split(",")

    def read(paths):
        return [run for path in paths for run in json.loads(path.read_text())["runs"]]

    if args.source:
        runs = read(p for p in sorted(args.source.glob("*.json")) if not p.stem.endswith("-on"))
        played_on = {(r["policy"], r["seed"]): r for r in read(sorted(args.source.glob("*-on.json")))}
    else:
        args.out.mkdir(parents=True, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            extra = ["--adverts", args.adverts, "--days", str(args.days), "--session", str(args.session)]
            jobs = [pool.submit(play, args.binary, p, s, args.minutes, args.out, "", extra) for p in policies for s in seeds]
            runs = read(j.result() for j in jobs)
            still = [r for r in runs if r["minutesPlayed"] > 60 and stood_still(r)]
            jobs = [pool.submit(play, args.binary, r["policy"], r["seed"], args.minutes + args.beyond, args.out, "-on", extra)
                    for r in still if r["policy"] != "daily"]
            played_on = {(r["policy"], r["seed"]): r for r in read(j.result() for j in jobs)}
    # A daily player's minutes follow its days and sessions, not --minutes.
    minutes = max(r["minutesAsked"] for r in runs if r["policy"] != "daily" or all(x["policy"] == "daily" for x in runs))
    print(f"Runs: {', '.join(policies)} x seeds {args.seeds} x {minutes:g} minutes\n")
    print("Goals (median of the seeds):\n")
    print(goal_table(runs) + "\n")
    print(figures(runs, minutes, played_on))
    if args.bosses:
        print("\n" + boss_fights(runs))
    if args.spans:
        print("\n" + span_list(runs))
    if args.plots and not write_plots(runs, args.plots):
        return 1
    if args.report:
        subprocess.run([str(args.binary), "simulate", "--policy", ",".join(policies), "--seed", args.seeds,
                        "--minutes", str(args.minutes), "--report", str(args.report)], check=True, stdout=subprocess.DEVNULL)
    return 0


if __name__ == "__main__":
    sys.exit(main())
