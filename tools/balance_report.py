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

A run that gained no level in its last hour may stand at a wall rather than a dead end: it
is played on for another hour (`--beyond`), and the minute the level it held falls is shown.

The boss fights of the saver, difficulty by difficulty, are what the boss shares in
tools/generate_tables.py were tuned on: a boss no game lost to can be tougher, one a game
lost to five times or more in a row gentler.

Standard library only.
"""

import argparse
import concurrent.futures
import json
import pathlib
import statistics
import subprocess
import sys

POLICIES = ["eager", "saver", "upgrader", "idle"]
NEVER_UPGRADE = {"eager", "idle"}
TOLD_BY = 3  # difficulties lost more than once that a game needs before its trend counts


def play(binary, policy, seed, minutes, out, suffix=""):
    path = out / f"{policy}-{seed}{suffix}.json"
    subprocess.run([str(binary), "simulate", "--policy", policy, "--seed", str(seed), "--minutes", str(minutes),
                    "--json", str(path)], check=True, stdout=subprocess.DEVNULL)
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
        # Gems wait for the price of a chest: less than a lucky chest in hand is no pile.
        held = [r["samples"][-1]["gems"] for r in upgrader]
        row("upgrader: gems held at the end", "below 70 (a lucky chest)", held, all(g < 70 for g in held), 0)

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
            jobs = [pool.submit(play, args.binary, p, s, args.minutes, args.out) for p in policies for s in seeds]
            runs = read(j.result() for j in jobs)
            still = [r for r in runs if r["minutesPlayed"] > 60 and stood_still(r)]
            jobs = [pool.submit(play, args.binary, r["policy"], r["seed"], args.minutes + args.beyond, args.out, "-on")
                    for r in still]
            played_on = {(r["policy"], r["seed"]): r for r in read(j.result() for j in jobs)}
    minutes = max(r["minutesAsked"] for r in runs)
    print(f"Runs: {', '.join(policies)} x seeds {args.seeds} x {minutes:g} minutes\n")
    print(figures(runs, minutes, played_on))
    if args.bosses:
        print("\n" + boss_fights(runs))
    if args.spans:
        print("\n" + span_list(runs))
    if args.report:
        subprocess.run([str(args.binary), "simulate", "--policy", ",".join(policies), "--seed", args.seeds,
                        "--minutes", str(args.minutes), "--report", str(args.report)], check=True, stdout=subprocess.DEVNULL)
    return 0


if __name__ == "__main__":
    sys.exit(main())
