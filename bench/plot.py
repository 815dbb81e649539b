#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plots of a run of the benchmark suite, as SVG.

    bench/plot.py [--limits FILE] [--counts FILE] RESULTS.json OUTDIR

RESULTS.json is Google Benchmark's JSON output of libwchar-bench
(--benchmark_out=FILE); with repetitions each case's fastest is drawn, else
its one run.  --limits is the map of workloads to their limits that the
program writes with --limits_out=FILE (default: RESULTS.limits.json beside
RESULTS.json, when it exists).  --counts is a file that holds the table of
bench/count.sh, the aarch64 instruction counts (its own output, or the
notes that show it).

Written to OUTDIR: for each family of the string functions <family>.svg,
time per call against length on log-log axes, one panel per workload kind
(the aligned rows; the placed ones are left to the tables), zq beside
glibc, ICU, the other peers and the limit; formatter.svg, the formatter
rows as bars beside each peer; parsing.svg, the same for the number
parsing, class and multibyte rows; other.svg, the same for the rows of any
other family without a length; counts.svg, from --counts, the instructions
per call against length of each function counted.  Rows of
length 0 cannot sit on a log axis and are left out.  Fails when the input
holds none of these rows, so that a change of the benchmark's names is
seen.
"""

import argparse
import collections
import json
import math
import os
import re
import sys

import matplotlib

matplotlib.use("svg")
import matplotlib.pyplot as plt  # noqa: E402

# Text as text (small files, searchable), and the same bytes for the same
# data: no date, fixed ids.
matplotlib.rcParams.update({
    "svg.fonttype": "none",
    "svg.hashsalt": "libwchar",
    "font.size": 9,
    "axes.titlesize": 10,
    "legend.fontsize": 8,
})

# Drawn in this order, with these names and styles; other peers (another zq
# function on the same data) follow.
PEERS = {
    "zq": ("zq", dict(color="#c0392b", linewidth=2.2, marker="o", markersize=3.5, zorder=5)),
    "fmt": ("{fmt}", dict(color="#8e44ad", linewidth=1.4, marker="D", markersize=3)),
    "glibc": ("glibc", dict(color="#2c7fb8", linewidth=1.4, marker="s", markersize=3)),
    "icu": ("ICU", dict(color="#41ab5d", linewidth=1.4, marker="^", markersize=3)),
    "std": ("std::to_chars / from_chars",
            dict(color="#e6a000", linewidth=1.4, marker="v", markersize=3)),
    "limit": ("limit", dict(color="#555555", linewidth=1.2, linestyle="--")),
}
OTHER_STYLE = dict(color="#d95f0e", linewidth=1.2, linestyle=":", marker=".")

# Families whose rows are single workloads, drawn as bars.
FORMATTER = ("swprintf", "vswprintf", "float")
PARSING = ("wcstol", "wtoi", "iswdigit", "iswalpha", "iswspace", "iswupper", "towlower",
           "towupper", "mbtowc")

# Families of the C++ header (libwchar.hpp), not exports.
CXX = ("to_utf8", "from_utf8")

# An iteration of zq_wcstok's rows splits a whole line.
YLABEL = {"wcstok": "ns to split the line"}

PLACED = re.compile(r"^(odd|s\d+|both\d+)$")


def ns(run):
    """(CPU time of one iteration, time of one item) in ns: rows that make many
    calls an iteration count the calls as items, those of a length its
    units."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
    items = run.get("items_per_second", 0.0)
    iteration = run["cpu_time"] * scale
    return iteration, 1e9 / items if items else iteration


def load(path):
    """{case name: ns per call}, the fastest repetition where there are
    repetitions, as in the summary table."""
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    fastest, singles = {}, {}
    for run in runs:
        if run.get("error_occurred"):
            continue
        # The name without the settings Google Benchmark appends
        # ("min_time:0.010", "repeats:5").
        name = "/".join(p for p in run["run_name"].split("/") if ":" not in p)
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "min":
                fastest[name] = ns(run)
        else:
            singles.setdefault(name, ns(run))
    singles.update(fastest)
    return {name: per_call(name, t) for name, t in singles.items()}


def per_call(name, times):
    """An iteration of a row of a length is one call; the other rows count
    their calls as items, or name them ("4096 calls")."""
    iteration, item = times
    family, kind, length, _ = split(name)
    if length is not None or family == "limit":
        return iteration
    calls = re.search(r"(\d+) calls", kind)
    if item == iteration and calls:
        return iteration / int(calls.group(1))
    return item


def split(name):
    """(family, kind, length or None, peer) of a case name."""
    parts = name.split("/")
    family, middle, peer = parts[0], parts[1:-1], parts[-1]
    if middle and middle[-1].isdigit():
        return family, "/".join(middle[:-1]), int(middle[-1]), peer
    # "<kind> <units>", as the UTF-8 rows name theirs.
    sized = re.match(r"^(\S.*) (\d+)$", middle[-1]) if middle and family != "limit" else None
    if sized:
        return family, "/".join(middle[:-1] + [sized.group(1)]), int(sized.group(2)), peer
    return family, "/".join(middle), None, peer


def function_name(family):
    """The name a family's rows measure: an export, or the C++ header's."""
    return ("zq::" if family in CXX else "zq_") + family


def peer_order(peers):
    known = [p for p in PEERS if p in peers]
    return known + sorted(p for p in peers if p not in PEERS)


def style_of(peer):
    if peer in PEERS:
        return PEERS[peer]
    return ("zq_" + peer, OTHER_STYLE)


def save(fig, outdir, name):
    path = os.path.join(outdir, name)
    fig.savefig(path, format="svg", bbox_inches="tight", metadata={"Date": None})
    plt.close(fig)
    return path


def plot_lengths(times, limits, outdir):
    """One file per family: time against length, one panel per kind."""
    # family -> kind -> peer -> [(length, ns)]
    series = collections.defaultdict(lambda: collections.defaultdict(
        lambda: collections.defaultdict(list)))
    for name, t in times.items():
        family, kind, length, peer = split(name)
        if family == "limit" or length is None or length == 0:
            continue
        if any(PLACED.match(k) for k in kind.split("/")):
            continue
        series[family][kind][peer].append((length, t))
        limit = limits.get(f"{family}/{kind + '/' if kind else ''}{length}")
        if peer == "zq" and limit and limit + "/vector" in times:
            series[family][kind]["limit"].append((length, times[limit + "/vector"]))
    written = []
    for family in sorted(series):
        kinds = series[family]
        order = sorted(kinds, key=lambda k: (k != "", k))
        fig, axes = plt.subplots(1, len(order), figsize=(4.2 * len(order), 3.3), squeeze=False)
        for ax, kind in zip(axes[0], order):
            for peer in peer_order(kinds[kind]):
                points = sorted(kinds[kind][peer])
                label, style = style_of(peer)
                ax.plot([p[0] for p in points], [p[1] for p in points], label=label, **style)
            ax.set_xscale("log")
            ax.set_yscale("log")
            ax.set_title(function_name(family) + (f" ({kind})" if kind else ""))
            ax.set_xlabel("length (units)")
            ax.set_ylabel(YLABEL.get(family, "ns per call"))
            ax.grid(True, which="major", linewidth=0.5, alpha=0.5)
        axes[0][0].legend(loc="upper left", frameon=False)
        written.append(save(fig, outdir, f"{family}.svg"))
    return written


def plot_bars(times, families, title, outdir, name, std="std::to_chars / from_chars",
              unit="ns per call"):
    """Grouped horizontal bars: one group per workload, one bar per peer."""
    rows = collections.OrderedDict()
    for case, t in times.items():
        family, kind, length, peer = split(case)
        if family in families and length is None:
            rows.setdefault((families.index(family), family, kind), {})[peer] = t
    if not rows:
        return []
    keys = sorted(rows)
    peers = peer_order({p for r in rows.values() for p in r})
    height = 0.8 / len(peers)
    top = max(t for r in rows.values() for t in r.values())
    bottom = min(t for r in rows.values() for t in r.values())
    # A log scale where the bars span more than a factor of 30.
    log = top > 30 * bottom
    fig, ax = plt.subplots(figsize=(8.5, 0.55 + 0.2 * len(peers) * len(keys)))
    for j, peer in enumerate(peers):
        label, style = style_of(peer)
        label = std if peer == "std" else label
        ys, widths = [], []
        for i, key in enumerate(keys):
            if peer in rows[key]:
                ys.append(i + (j - (len(peers) - 1) / 2) * height)
                widths.append(rows[key][peer])
        bars = ax.barh(ys, widths, height=height, label=label, color=style["color"],
                       edgecolor="white", linewidth=0.3)
        for bar, w in zip(bars, widths):
            ax.text(w * 1.04 if log else w + top * 0.01, bar.get_y() + bar.get_height() / 2,
                    f"{w:.0f}" if w >= 10 else f"{w:.1f}", va="center", fontsize=6.5)
    labels = []
    for _, family, kind in keys:
        # The floating rows are zq_swprintf's too.
        labels.append(f"{function_name('swprintf' if family == 'float' else family)} {kind}")
    ax.set_yticks(range(len(keys)), labels)
    ax.invert_yaxis()
    if log:
        ax.set_xscale("log")
        ax.set_xlim(right=top * 2.2)
        ax.set_xlabel(f"{unit} (log scale)")
    else:
        ax.set_xlim(0, top * 1.12)
        ax.set_xlabel(unit)
    ax.set_title(title, pad=20)
    ax.grid(True, axis="x", which="major", linewidth=0.4, alpha=0.5)
    ax.legend(loc="lower center", bbox_to_anchor=(0.5, 1.0), ncol=len(peers), frameon=False)
    return [save(fig, outdir, name)]


def read_counts(path):
    """The table of bench/count.sh (Markdown, in a file of its own or within
    another): {function: {column: [(units, instructions per call)]}}."""
    counts = collections.defaultdict(lambda: collections.defaultdict(list))
    with open(path, encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    header = next((i for i, line in enumerate(lines)
                   if re.match(r"^\|\s*function\s*\|\s*units\s*\|\s*zq\s*\|", line)), None)
    if header is None:
        sys.exit(f"{path}: no table of bench/count.sh (| function | units | zq | ...)")
    columns = [c.strip() for c in lines[header].strip("|").split("|")]
    for line in lines[header + 2:]:
        if not line.startswith("|"):
            break
        cells = dict(zip(columns, (c.strip() for c in line.strip("|").split("|"))))
        units = int(cells["units"].replace(",", ""))
        routine = cells.get("glibc routine (2 bytes a unit)", "")
        for column, value in cells.items():
            value = value.replace(",", "")
            if column in ("function", "units") or not value.isdigit():
                continue
            name = {"glibc": f"glibc {routine}", "plain loop": "zq plain loop"}.get(column, column)
            counts[cells["function"]][name].append((units, int(value)))
    if not counts:
        sys.exit(f"{path}: the table of bench/count.sh has no rows")
    return counts


COUNT_STYLES = {
    "zq": PEERS["zq"][1],
    "zq plain loop": dict(color="#f4a582", linewidth=1.2, linestyle="-.", marker="x", markersize=3),
}


def plot_counts(counts, outdir):
    """Instructions per call against length, one panel per function."""
    functions = list(counts)
    columns = min(5, len(functions))
    rows = math.ceil(len(functions) / columns)
    fig, axes = plt.subplots(rows, columns, figsize=(3.3 * columns, 2.7 * rows), squeeze=False)
    for ax in axes.flat[len(functions):]:
        ax.set_visible(False)
    for ax, function in zip(axes.flat, functions):
        for name, points in counts[function].items():
            style = COUNT_STYLES.get(name, PEERS["glibc"][1])
            points = sorted(points)
            ax.plot([p[0] for p in points], [p[1] for p in points], label=name, **style)
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_title(function)
        ax.set_xlabel("length (units)")
        ax.set_ylabel("instructions per call")
        ax.grid(True, which="major", linewidth=0.5, alpha=0.5)
        ax.legend(loc="upper left", frameon=False, fontsize=7)
    fig.suptitle("aarch64 under qemu-aarch64: instructions per call (counts under emulation, "
                 "not times)", fontsize=10)
    fig.tight_layout()
    return [save(fig, outdir, "counts.svg")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("results")
    parser.add_argument("outdir")
    parser.add_argument("--limits")
    parser.add_argument("--counts")
    args = parser.parse_args()

    times = load(args.results)
    limits_path = args.limits
    if limits_path is None:
        beside = os.path.splitext(args.results)[0] + ".limits.json"
        limits_path = beside if os.path.exists(beside) else None
    limits = {}
    if limits_path:
        with open(limits_path, encoding="utf-8") as f:
            limits = json.load(f)

    os.makedirs(args.outdir, exist_ok=True)
    written = plot_lengths(times, limits, args.outdir)
    written += plot_bars(times, FORMATTER, "zq_swprintf, zq_vswprintf: ns per call",
                         args.outdir, "formatter.svg", std="std::to_chars")
    written += plot_bars(times, PARSING,
                         "number parsing, classes and case maps, zq_mbtowc: ns per call",
                         args.outdir, "parsing.svg", std="std::from_chars")
    others = sorted({split(name)[0] for name in times
                     if split(name)[2] is None and split(name)[0] not in FORMATTER + PARSING
                     and split(name)[0] != "limit"})
    written += plot_bars(times, tuple(others), "other rows: ns per call", args.outdir,
                         "other.svg")
    if args.counts:
        written += plot_counts(read_counts(args.counts), args.outdir)
    if not written:
        sys.exit(f"{args.results}: no rows of the benchmark's families to plot")
    for path in written:
        print(path)


if __name__ == "__main__":
    main()
