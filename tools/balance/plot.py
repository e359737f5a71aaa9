#!/usr/bin/env python3
"""Draws the balance report's plots from missions.csv and careers.csv in the folder given.

Each plot is written under a temporary name and renamed when it is complete.
"""
import csv
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

GRADES = ["Citizen", "Offical", "Nobleman", "King", "God"]
MISSIONS = ["M1", "M2", "M3"]
# The board's ranges of bombs and revives per grade and mission (least, most).
GOAL_RANGE = {
    "Citizen": [(1, 4), (5, 9), (10, 14)],
    "Offical": [(10, 14), (15, 19), (14, 24)],
    "Nobleman": [(25, 29), (30, 34), (35, 39)],
    "King": [(40, 44), (45, 49), (50, 59)],
    "God": [(60, 64), (60, 64), (60, 64)],
}


def read(path):
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def save(fig, folder, name):
    final = os.path.join(folder, name)
    temp = os.path.join(folder, "." + name + ".part.png")
    fig.savefig(temp, dpi=80, bbox_inches="tight")
    plt.close(fig)
    os.replace(temp, final)
    print("balance: wrote " + final)


def cells(rows):
    return [(g, m) for g in GRADES for m in MISSIONS if any(r["grade"] == g and r["mission"] == m for r in rows)]


def stats(values):
    if not values:
        return None
    return sum(values) / len(values), min(values), max(values)


def supply_plot(rows, folder):
    keys = cells(rows)
    if not keys:
        return
    dog = min(int(r["dog"]) for r in rows if r["mode"] == "bot") if any(r["mode"] == "bot" for r in rows) else 1
    fig, axes = plt.subplots(1, 3, figsize=(15, 4.5))
    labels = [g[:4] + " " + m for g, m in keys]
    x = range(len(keys))
    for ax, column, title in ((axes[0], "bombs_dropped", "bombs dropped vs bombs asked"),
                              (axes[1], "deaths", "citizen deaths vs revives asked")):
        goal = [GOAL_RANGE[g][MISSIONS.index(m)] for g, m in keys]
        ax.bar(x, [hi - lo for lo, hi in goal], bottom=[lo for lo, hi in goal], color="#f4c27a", label="board's goal range")
        for offset, mode, colour in ((-0.15, "idle", "#777777"), (0.15, "bot", "#2a6fd6")):
            means, lows, highs, xs = [], [], [], []
            for i, (g, m) in enumerate(keys):
                s = stats([float(r[column]) for r in rows if r["grade"] == g and r["mission"] == m and r["mode"] == mode
                           and (mode == "idle" or int(r["dog"]) == dog and r["items"] == "1")])
                if s:
                    xs.append(i + offset)
                    means.append(s[0])
                    lows.append(s[0] - s[1])
                    highs.append(s[2] - s[0])
            if xs:
                ax.errorbar(xs, means, yerr=[lows, highs], fmt="o", color=colour, capsize=3,
                            label="nobody playing" if mode == "idle" else "bot playing")
        ax.set_title(title)
        ax.set_xticks(list(x))
        ax.set_xticklabels(labels, rotation=60, fontsize=8)
        ax.legend(fontsize=8)
    ax = axes[2]
    for offset, mode, colour in ((-0.15, "idle", "#777777"), (0.15, "bot", "#2a6fd6")):
        xs, means, lows, highs = [], [], [], []
        for i, (g, m) in enumerate(keys):
            s = stats([float(r["play_time"]) + float(r["bonus_time"]) for r in rows
                       if r["grade"] == g and r["mission"] == m and r["mode"] == mode])
            if s:
                xs.append(i + offset)
                means.append(s[0])
                lows.append(s[0] - s[1])
                highs.append(s[2] - s[0])
        if xs:
            ax.errorbar(xs, means, yerr=[lows, highs], fmt="o", color=colour, capsize=3,
                        label="nobody playing" if mode == "idle" else "bot playing")
    ax.set_title("seconds of play with time bonuses")
    ax.set_xticks(list(x))
    ax.set_xticklabels(labels, rotation=60, fontsize=8)
    ax.legend(fontsize=8)
    save(fig, folder, "supply.png")


def win_plot(rows, folder):
    bot = [r for r in rows if r["mode"] == "bot"]
    if not bot:
        return
    dogs = sorted({int(r["dog"]) for r in bot})
    fig, axes = plt.subplots(1, 2, figsize=(14, 4.5), gridspec_kw={"width_ratios": [1, 2]})
    ax = axes[0]
    grid = []
    for g in GRADES:
        row = []
        for m in MISSIONS:
            c = [r for r in bot if r["grade"] == g and r["mission"] == m and int(r["dog"]) == dogs[0] and r["items"] == "1"]
            row.append(sum(int(r["won"]) for r in c) / len(c) if c else float("nan"))
        grid.append(row)
    image = ax.imshow(grid, vmin=0, vmax=1, cmap="RdYlGn")
    for i, row in enumerate(grid):
        for j, v in enumerate(row):
            if v == v:
                ax.text(j, i, "%d %%" % round(100 * v), ha="center", va="center", fontsize=10)
    ax.set_xticks(range(3))
    ax.set_xticklabels(MISSIONS)
    ax.set_yticks(range(5))
    ax.set_yticklabels(GRADES)
    ax.set_title("win rate, dog %d, with items" % dogs[0])
    fig.colorbar(image, ax=ax, fraction=0.046)
    ax = axes[1]
    keys = cells(bot)
    variants = [(d, "1") for d in dogs] + [(d, "0") for d in dogs if any(int(r["dog"]) == d and r["items"] == "0" for r in bot)]
    width = 0.8 / max(1, len(variants))
    for k, (d, items) in enumerate(variants):
        ys = []
        for g, m in keys:
            c = [r for r in bot if r["grade"] == g and r["mission"] == m and int(r["dog"]) == d and r["items"] == items]
            ys.append(sum(int(r["won"]) for r in c) / len(c) if c else 0)
        ax.bar([i + k * width for i in range(len(keys))], ys, width, label="dog %d%s" % (d, "" if items == "1" else ", no items"))
    ax.set_xticks([i + 0.4 - width / 2 for i in range(len(keys))])
    ax.set_xticklabels([g[:4] + " " + m for g, m in keys], rotation=60, fontsize=8)
    ax.set_ylim(0, 1)
    ax.set_title("win rate per dog, with and without items")
    ax.legend(fontsize=7, ncol=2)
    save(fig, folder, "winrate.png")


def finish_plot(rows, folder):
    bot = [r for r in rows if r["mode"] == "bot" and r["items"] == "1"]
    keys = cells(bot)
    if not keys:
        return
    fig, axes = plt.subplots(1, 2, figsize=(14, 4.5))
    won = [[float(r["seconds"]) for r in bot if r["grade"] == g and r["mission"] == m and r["won"] == "1"] or [0]
           for g, m in keys]
    axes[0].boxplot(won)
    axes[0].set_xticks(range(1, len(keys) + 1))
    axes[0].set_xticklabels([g[:4] + " " + m for g, m in keys], rotation=60, fontsize=8)
    axes[0].set_title("seconds to finish a won mission")
    ax = axes[1]
    goals = (("RC", "revived", "revive"), ("RB", "bombs_removed", "bombs"), ("RBG", "badguys_beaten", "bad guys"),
             ("FC", "found", "find"))
    width = 0.2
    for k, (asked, done, label) in enumerate(goals):
        ys = []
        for g, m in keys:
            lost = [r for r in bot if r["grade"] == g and r["mission"] == m and r["won"] == "0" and int(r[asked]) > 0]
            ys.append(sum(min(1.0, float(r[done]) / float(r[asked])) for r in lost) / len(lost) if lost else 0)
        ax.bar([i + k * width for i in range(len(keys))], ys, width, label=label)
    ax.set_xticks([i + 0.3 for i in range(len(keys))])
    ax.set_xticklabels([g[:4] + " " + m for g, m in keys], rotation=60, fontsize=8)
    ax.set_ylim(0, 1)
    ax.set_title("share of each goal done in lost missions")
    ax.legend(fontsize=8)
    save(fig, folder, "finish.png")


def career_plot(careers, folder):
    if not careers:
        return
    runs = defaultdict(list)
    for r in careers:
        runs[r["seed"]].append(r)
    fig, axes = plt.subplots(1, 2, figsize=(14, 4.5))
    for seed, steps in runs.items():
        axes[0].plot([int(s["mission"]) for s in steps], [int(s["points"]) for s in steps], label="career " + seed)
    for threshold in (1000, 4000, 7000, 10000):
        axes[0].axhline(threshold, color="#bbbbbb", linewidth=0.8)
    axes[0].set_xlabel("missions")
    axes[0].set_ylabel("points")
    axes[0].set_title("careers: points over missions")
    axes[0].legend(fontsize=8)
    width = 0.8 / max(1, len(runs))
    for k, (seed, steps) in enumerate(runs.items()):
        reach = []
        for g in GRADES[1:]:
            first = next((int(s["mission"]) for s in steps if GRADES.index(s["grade"]) >= GRADES.index(g)), None)
            reach.append(first if first is not None else 0)
        axes[1].bar([i + k * width for i in range(4)], reach, width, label="career " + seed)
    axes[1].set_xticks([i + 0.4 - width / 2 for i in range(4)])
    axes[1].set_xticklabels(GRADES[1:])
    axes[1].set_title("missions to reach each grade (0: never)")
    axes[1].legend(fontsize=8)
    save(fig, folder, "career.png")


def health_plot(rows, folder):
    bot = [r for r in rows if r["mode"] == "bot"]
    if not bot:
        return
    fig, axes = plt.subplots(1, 2, figsize=(14, 4.5))
    series = [("badguy_still_max", "bad guy"), ("citizen_still_max", "citizens"), ("dog_still_max", "dog")]
    axes[0].boxplot([[float(r[c]) for r in bot] for c, _ in series])
    axes[0].set_xticks(range(1, 4))
    axes[0].set_xticklabels([label for _, label in series])
    axes[0].axhline(3, color="#d33", linewidth=0.8)
    axes[0].set_title("longest stand per mission with somewhere to go (s); limit 3 s")
    axes[1].hist([float(r["dog_far_max"]) for r in bot], bins=20, color="#2a6fd6")
    axes[1].axvline(5, color="#d33", linewidth=0.8)
    traps = sum(int(r["trap_bombs_end"]) > 0 for r in bot)
    dog5 = sum(int(r["trap_dog5"]) > 0 for r in bot)
    axes[1].set_title("longest stretch of the dog > 25 m behind (s); limit 5 s\n"
                      "traps: bombs ended by the last bad guy in %d missions (dog 5 alone: %d)" % (traps, dog5))
    save(fig, folder, "health.png")


def main():
    if len(sys.argv) != 2:
        print("usage: plot.py FOLDER", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    rows = read(os.path.join(folder, "missions.csv"))
    careers = read(os.path.join(folder, "careers.csv"))
    supply_plot(rows, folder)
    win_plot(rows, folder)
    finish_plot(rows, folder)
    career_plot(careers, folder)
    health_plot(rows, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
