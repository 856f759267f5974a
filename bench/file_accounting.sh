#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Where the time of rewriting one 6000 x 4000 24-bit BMP in place goes, from the
# kernel's own accounting, which a busy machine blurs far less than wall time:
# `tonsa invert --yes` (one or more builds) side by side with the durable
# replace that any safe in-place rewrite must at least do,
#   dd if=T of=DIR/r.tmp bs=4M conv=fsync && mv -f DIR/r.tmp T && sync -f T
# in alternating runs, each from a fresh copy flushed to disk first. Per command,
# the median over the runs of:
#   - CPU time of all its threads and children (perf stat task-clock), voluntary
#     and involuntary context switches, page faults;
#   - bytes read and written by the process tree, and written to the device
#     (/proc/PID/io, read in the shell that runs it, which gathers its children);
#   - the block device's write requests, MiB written, flushes and discards while
#     it runs (deltas of /sys/class/block/DEV/stat: other programs' I/O on the
#     same device is counted too, so look at several runs);
#   - where its CPU time goes, from samples of its threads' call chains
#     (perf record, 2000 a second): zeroing fresh memory, the copies in read and
#     write, write-back, processing, freeing the old file, and the rest;
#   - the time its threads spent blocked (uninterruptible sleep, from switching
#     out to being woken) at each kernel wait site, from sched_switch and
#     sched_waking events recorded on every CPU (perf record -a; needs root or
#     CAP_PERFMON, left out otherwise). Time waiting for a CPU is not counted.
#
#   bench/file_accounting.sh [RUNS] [TONSA...]
# RUNS defaults to 10; TONSA are tonsa binaries to compare (default: this tree's
# build-bench, built here). Environment: WORK_DIR (default a temporary folder
# on the file system to measure).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
shift || true
tonsas=("$@")
if [ ${#tonsas[@]} -eq 0 ]; then
  build="$root/build-bench"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONSA_BUILD_GUI=OFF \
    -DTONSA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j 2 --target tonsa make_bench_bitmaps >/dev/null
  tonsas=("$build/bin/tonsa")
fi
make_bitmaps="$(dirname "${tonsas[0]}")/make_bench_bitmaps"
[ -x "$make_bitmaps" ] || { echo "no make_bench_bitmaps beside ${tonsas[0]}" >&2; exit 2; }

work="${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tonsa-accounting.XXXXXX")}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
[ -f "$work/source24.bmp" ] || "$make_bitmaps" 6000 4000 "$work/source24.bmp" "$work/source8.bmp"

device="$(basename "$(readlink -f "$(findmnt -n -o SOURCE --target "$work")")")"
stat_file="/sys/class/block/$device/stat"
[ -r "$stat_file" ] || stat_file=""
record_blocked=1
perf record -q -a -o "$work/probe.data" -e sched:sched_switch -- true >/dev/null 2>&1 || record_blocked=0

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
echo "file system: $(findmnt -n -o SOURCE,FSTYPE,OPTIONS --target "$work")"
[ -n "$stat_file" ] || echo "no block statistics for $device: device columns left out"
[ "$record_blocked" = 1 ] || echo "perf record -a not allowed: blocked time left out"

ours_switch='prev_comm == "tonsa" || prev_comm == "dd" || prev_comm == "mv" || prev_comm == "sync"'
ours_waking='comm == "tonsa" || comm == "dd" || comm == "mv" || comm == "sync"'
target="$work/target.bmp"
names=()
commands=()
for ((i = 0; i < ${#tonsas[@]}; i++)); do
  names+=("tonsa #$((i + 1))")
  commands+=("'${tonsas[i]}' invert --yes '$target'")
  echo "tonsa #$((i + 1)): ${tonsas[i]}"
done
names+=("durable replace")
commands+=("dd if='$target' of='$work/r.tmp' bs=4M conv=fsync status=none && mv -f '$work/r.tmp' '$target' && sync -f '$target'")

# One run of command k: the figures as "key value" lines in $work/run.K.N.
measure() {
  local k="$1" n="$2" out="$work/run.$1.$2"
  cp "$work/source24.bmp" "$target"
  rm -f "$work/r.tmp"
  sync
  local before="" after=""
  [ -z "$stat_file" ] || before="$(cat "$stat_file")"
  local wrap=(perf stat -x';' -o "$work/perf.txt"
    -e 'task-clock,context-switches,page-faults' --)
  wrap=(perf record -q -F 2000 -g -o "$work/cpu.data" -- "${wrap[@]}")
  local inner="cat /proc/\$\$/io >'$work/io.0'; ${commands[k]} >/dev/null; cat /proc/\$\$/io >'$work/io.1'"
  if [ "$record_blocked" = 1 ]; then
    # Filtered in the kernel, so that other programs' switches cost no call chains.
    perf record -q -a -g -o "$work/sched.data" \
      -e sched:sched_switch --filter "$ours_switch" \
      -e sched:sched_waking/call-graph=no/ --filter "$ours_waking" -- \
      "${wrap[@]}" sh -c "$inner" >/dev/null 2>&1
    perf script -i "$work/sched.data" >"$work/sched.txt" 2>/dev/null
  else
    "${wrap[@]}" sh -c "$inner" >/dev/null
    : >"$work/sched.txt"
  fi
  [ -z "$stat_file" ] || after="$(cat "$stat_file")"
  perf script -i "$work/cpu.data" >"$work/cpu.txt" 2>/dev/null || : >"$work/cpu.txt"
  python3 - "$work" "$before" "$after" >"$out" <<'PY'
import re, sys
work, before, after = sys.argv[1], sys.argv[2].split(), sys.argv[3].split()
def io(name):
    return {l.split(':')[0]: int(l.split(':')[1]) for l in open(f"{work}/{name}")}
i0, i1 = io("io.0"), io("io.1")
perf = {}
for line in open(f"{work}/perf.txt"):
    parts = line.strip().split(';')
    if len(parts) > 3 and parts[0] and not line.startswith('#'):
        perf[parts[2]] = float(parts[0]) if parts[0].replace('.', '', 1).isdigit() else 0.0
print("cpu_ms", perf.get("task-clock", 0.0))
print("context_switches", perf.get("context-switches", 0.0))
print("page_faults", perf.get("page-faults", 0.0))
for key in ("rchar", "wchar", "write_bytes"):
    print(f"{key}_MB", (i1[key] - i0[key]) / 1e6)
if before and after:
    d = [int(b) - int(a) for a, b in zip(before, after)]
    # Fields: reads 0-3, writes 4-7 (sectors 6), discards 11-14 (sectors 13), flushes 15-16.
    print("device_writes", d[4])
    print("device_written_MiB", d[6] / 2048)
    if len(d) > 15:
        print("device_discards", d[11])
        print("device_discarded_MiB", d[13] / 2048)
        print("device_flushes", d[15])
# Blocked time per wait site: from switching out in state D to being woken.
ours = re.compile(r"prev_comm=(tonsa|dd|mv|sync) ")
skip = {"__schedule", "schedule", "io_schedule", "schedule_timeout", "io_schedule_timeout",
        "schedule_preempt_disabled", "bit_wait_io", "__wait_on_bit", "out_of_line_wait_on_bit",
        "wait_for_completion_io_timeout", "folio_wait_bit", "folio_wait_bit_common",
        "__wait_for_common", "wait_for_common_io", "rwsem_down_write_slowpath",
        "rwsem_down_read_slowpath"}
pending, blocked = {}, {}
for block in open(f"{work}/sched.txt").read().split("\n\n"):
    lines = [l.strip() for l in block.strip().split("\n") if l.strip()]
    if not lines:
        continue
    head = lines[0]
    m = re.search(r"\s(\d+\.\d+):\s+sched:(\w+):", head)
    if not m:
        continue
    t, event = float(m.group(1)), m.group(2)
    if event == "sched_switch":
        s = re.search(r"prev_pid=(\d+) .*prev_state=(\S+)", head)
        if s and s.group(2).startswith("D") and ours.search(head):
            frames = [l.split()[1].split("+")[0] for l in lines[1:] if len(l.split()) > 1]
            frames = [f for f in frames if f not in skip]
            calls = [f[len("__x64_sys_"):] for f in frames if f.startswith("__x64_sys_")]
            site = (calls[0] if calls else "-") + ": " + (frames[0] if frames else "?")
            pending[s.group(1)] = (t, site)
    elif event == "sched_waking":
        w = re.search(r"\bpid=(\d+)", head.split("sched_waking:")[1])
        if w and w.group(1) in pending:
            t0, site = pending.pop(w.group(1))
            blocked[site] = blocked.get(site, 0.0) + (t - t0) * 1000
# CPU samples by what the sampled call chain was doing (kernel and our own frames).
phases = [
    ("zeroing fresh memory", ("clear_page", "folio_zero_user")),
    ("write into the page cache", ("generic_perform_write", "copy_folio_from_iter")),
    ("read from the page cache", ("filemap_read", "_copy_to_iter")),
    ("write-back and sync", ("sync_file_range", "do_writepages", "do_fsync", "sync_filesystem")),
    ("freeing the old file", ("evict", "truncate_inode_pages")),
    ("pixel processing", ("colour::",)),
    ("process start and exit", ("execve", "_dl_", "do_exit", "exit_mmap")),
]
samples, total = {}, 0
for block in open(f"{work}/cpu.txt").read().split("\n\n"):
    lines = [l.strip() for l in block.strip().split("\n") if l.strip()]
    if len(lines) < 2 or "cpu-clock" not in lines[0] or lines[0].startswith("perf"):
        continue  # perf itself is the measurement, not the command
    total += 1
    frames = " ".join(l.split(maxsplit=1)[1] for l in lines[1:] if len(l.split(maxsplit=1)) > 1)
    name = next((n for n, keys in phases if any(k in frames for k in keys)), "the rest")
    samples[name] = samples.get(name, 0) + 1
for name, count in samples.items():
    print("cpu_phase_ms", count / 2.0, name)
for site, ms in blocked.items():
    print("blocked_ms", ms, site)
print("blocked_total_ms", sum(blocked.values()))
PY
}

for ((n = 1; n <= runs; n++)); do
  for ((k = 0; k < ${#commands[@]}; k++)); do
    measure "$k" "$n"
  done
done

python3 - "$work" "$runs" "${names[@]}" <<'PY'
import statistics, sys
work, runs, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
figures = [{} for _ in names]
sites = [{} for _ in names]
phases = [{} for _ in names]
for k in range(len(names)):
    for n in range(1, runs + 1):
        seen, phase_seen = {}, {}
        for line in open(f"{work}/run.{k}.{n}"):
            parts = line.split(maxsplit=2)
            if parts[0] == "blocked_ms":
                seen[parts[2].strip()] = seen.get(parts[2].strip(), 0.0) + float(parts[1])
            elif parts[0] == "cpu_phase_ms":
                phase_seen[parts[2].strip()] = float(parts[1])
            else:
                figures[k].setdefault(parts[0], []).append(float(parts[1]))
        for site in set(seen) | set(sites[k]):
            sites[k].setdefault(site, [0.0] * (n - 1)).append(seen.get(site, 0.0))
        for phase in set(phase_seen) | set(phases[k]):
            phases[k].setdefault(phase, [0.0] * (n - 1)).append(phase_seen.get(phase, 0.0))
rows = [("cpu_ms", "CPU time, ms"), ("context_switches", "context switches"), ("page_faults", "page faults"),
        ("rchar_MB", "read by the process, MB"), ("wchar_MB", "written by the process, MB"),
        ("write_bytes_MB", "sent to the device, MB"), ("device_writes", "device: write requests"),
        ("device_written_MiB", "device: written, MiB"), ("device_flushes", "device: flushes"),
        ("device_discards", "device: discard requests"), ("device_discarded_MiB", "device: discarded, MiB"),
        ("blocked_total_ms", "blocked, ms (all sites)")]
width = max(16, max(len(n) for n in names) + 2)
print(f"\nmedians over {runs} runs (each run's figures in {work}/run.K.N while WORK_DIR is kept)")
print(f"{'':34}" + "".join(f"{n:>{width}}" for n in names))
for key, label in rows:
    if key not in figures[0]:
        continue
    print(f"{label:34}" + "".join(f"{statistics.median(f.get(key, [0])):>{width}.1f}" for f in figures))
print("CPU time, ms, run by run:")
for name, f in zip(names, figures):
    print(f"  {name:18} " + " ".join(f"{v:.0f}" for v in f.get("cpu_ms", [])))
for name, p in zip(names, phases):
    print(f"CPU time of {name} by what it was doing (from samples), median ms (runs):")
    for phase, values in sorted(p.items(), key=lambda kv: -statistics.median(kv[1])):
        print(f"  {statistics.median(values):7.1f}  {phase}  ({' '.join(f'{v:.0f}' for v in values)})")
for name, s in zip(names, sites):
    if not s:
        continue
    print(f"blocked time of {name} by wait site, median ms (runs):")
    for site, values in sorted(s.items(), key=lambda kv: -statistics.median(kv[1])):
        if max(values) >= 0.5:
            print(f"  {statistics.median(values):7.1f}  {site}  ({' '.join(f'{v:.0f}' for v in values)})")
PY
echo
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
