#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Opens every metafile of the corpus once, each in a process of its own, and
tabulates per folder: how many opened, how many were refused and why, and the
percentiles of wall time, CPU time and peak memory (the process's and its
children's largest resident set).

    bench/metafile_corpus.py PROBE CORPUS_DIR OUT.tsv [--before OLD.tsv]

PROBE is bench/metafile_probe (or any program that answers as it does). The
per-file results go to OUT.tsv; with --before, the files whose outcome changed
are listed and the old table is printed beside the new one.
Run by bench/metafile_corpus.sh, which builds the probe first.
"""

import argparse
import os
import signal
import subprocess
import sys
import time
from collections import Counter, defaultdict

TIMEOUT_S = 300
FIELDS = ["folder", "file", "outcome", "stage", "message", "width", "height", "wall_ms", "cpu_ms", "peak_kib"]


def metafiles(corpus):
    for folder in ("emf", "wmf"):
        top = os.path.join(corpus, folder)
        for root, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.lower().endswith((".emf", ".wmf")):
                    yield os.path.relpath(root, corpus), os.path.join(root, name)


def run_one(probe, path):
    start = time.monotonic()
    child = subprocess.Popen([probe, path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             start_new_session=True)
    deadline = start + TIMEOUT_S
    status = None
    while status is None:
        pid, status_word, usage = os.wait4(child.pid, os.WNOHANG)
        if pid != 0:
            status = status_word
            break
        if time.monotonic() > deadline:
            os.killpg(child.pid, signal.SIGKILL)
            pid, status_word, usage = os.wait4(child.pid, 0)
            status = -1
            break
        time.sleep(0.005)
    wall_ms = (time.monotonic() - start) * 1000
    out = child.stdout.read().strip().split("\t")
    child.stdout.close()
    row = {"wall_ms": f"{wall_ms:.1f}", "cpu_ms": f"{(usage.ru_utime + usage.ru_stime) * 1000:.1f}",
           "peak_kib": str(usage.ru_maxrss)}
    if status == -1:
        row.update(outcome="hang", stage="-", message=f"killed after {TIMEOUT_S} s", width="-", height="-")
    elif os.WIFSIGNALED(status):
        row.update(outcome="crash", stage="-", message=signal.Signals(os.WTERMSIG(status)).name, width="-",
                   height="-")
    elif len(out) == 5:
        row.update(zip(["outcome", "stage", "message", "width", "height"], out))
    else:
        row.update(outcome="crash", stage="-", message=f"exit {os.WEXITSTATUS(status)}, no answer", width="-",
                   height="-")
    return row


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    k = (len(values) - 1) * p / 100
    lo = int(k)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)


def table(rows):
    groups = defaultdict(list)
    for r in rows:
        groups[r["folder"]].append(r)
    groups["all"] = list(rows)
    lines = ["| folder | files | opened | refused (why) | wall ms p50 / p90 / p99 / max | CPU ms p50 / p99 |"
             " peak MiB p50 / p99 / max |",
             "|---|---|---|---|---|---|---|"]
    for folder in sorted(groups, key=lambda f: (f == "all", f)):
        rs = groups[folder]
        opened = sum(r["outcome"] == "opened" for r in rs)
        why = Counter(f"{r['outcome']} at {r['stage']}: {r['message']}" if r["outcome"] == "refused"
                      else f"{r['outcome']}: {r['message']}" for r in rs if r["outcome"] != "opened")
        why_text = "; ".join(f"{n} {w}" for w, n in sorted(why.items())) or "-"
        wall = [float(r["wall_ms"]) for r in rs]
        cpu = [float(r["cpu_ms"]) for r in rs]
        peak = [int(r["peak_kib"]) / 1024 for r in rs]
        lines.append(
            f"| {folder} | {len(rs)} | {opened} | {len(rs) - opened}: {why_text} | "
            f"{percentile(wall, 50):.0f} / {percentile(wall, 90):.0f} / {percentile(wall, 99):.0f} / {max(wall):.0f} | "
            f"{percentile(cpu, 50):.0f} / {percentile(cpu, 99):.0f} | "
            f"{percentile(peak, 50):.1f} / {percentile(peak, 99):.1f} / {max(peak):.1f} |")
    return "\n".join(lines)


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        return [dict(zip(header, line.rstrip("\n").split("\t"))) for line in f if line.strip()]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("probe")
    parser.add_argument("corpus")
    parser.add_argument("out")
    parser.add_argument("--before")
    args = parser.parse_args()

    load = open("/proc/loadavg").read().split()[:3]
    rows = []
    for folder, path in metafiles(args.corpus):
        row = run_one(args.probe, path)
        row.update(folder=folder, file=os.path.basename(path))
        rows.append(row)
        print(f"{row['outcome']:8} {row['wall_ms']:>9} ms  {folder}/{row['file']}", file=sys.stderr)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\t".join(FIELDS) + "\n")
        for r in rows:
            f.write("\t".join(r[k].replace("\t", " ") for k in FIELDS) + "\n")

    print(f"machine: {os.cpu_count()} cores, load average {' '.join(load)} before the run, "
          f"{' '.join(open('/proc/loadavg').read().split()[:3])} after")
    print()
    print(table(rows))
    if args.before:
        old = read_tsv(args.before)
        print()
        print("before:")
        print()
        print(table(old))
        was = {(r["folder"], r["file"]): r for r in old}
        changed = [(r, was.get((r["folder"], r["file"]))) for r in rows]
        changed = [(r, o) for r, o in changed
                   if o is None or (o["outcome"], o["width"], o["height"]) != (r["outcome"], r["width"], r["height"])]
        if changed:
            print()
            print("changed outcomes (before -> after):")
            for r, o in changed:
                before = "absent" if o is None else f"{o['outcome']} {o['width']}x{o['height']} {o['message']}"
                print(f"  {r['folder']}/{r['file']}: {before} -> {r['outcome']} {r['width']}x{r['height']}"
                      f" {r['message']}")


if __name__ == "__main__":
    main()
