#!/usr/bin/env bash
# Counts instructions per unit of work for every "...Profile" benchmark, under
# callgrind (instruction counts repeat exactly for the same binary and input,
# whatever else the machine is doing).
#
#   scripts/count-instructions.sh [build-folder] [name-regex]
#
# Each profile benchmark runs its measured work inside one function whose name
# starts with "profiled" (collection is switched on only there) and reports how
# many units that work processed in its "profiled_units" counter: stereo samples
# for the processor, filters and gain computers, frames for an analyser.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
pattern=${2:-.}
bench="$build/bench/quillon_bench"
[[ -x "$bench" ]] || { echo "no benchmark binary at $bench (configure with -DQUILLON_BUILD_BENCHMARKS=ON)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t names < <("$bench" --benchmark_list_tests | grep -E '^[A-Za-z0-9_]+Profile(/|$)' | grep -E -- "$pattern" || true)
[[ ${#names[@]} -gt 0 ]] || { echo "no profile benchmark matches '$pattern'" >&2; exit 1; }

printf '%-36s %16s %12s %14s\n' benchmark instructions units per-unit
for name in "${names[@]}"; do
    base=${name%%/*}
    valgrind --tool=callgrind --toggle-collect='*profiled*' --callgrind-out-file="$work/$base.out" \
        "$bench" --benchmark_filter="^${base}(/|\$)" --benchmark_format=json >"$work/$base.json" 2>"$work/$base.log" \
        || { echo "$base failed:" >&2; tail -20 "$work/$base.log" >&2; exit 1; }

    python3 - "$base" "$work/$base.out" "$work/$base.json" <<'EOF'
import json, re, sys
name, out, report = sys.argv[1:]
total = 0
for line in open(out):
    m = re.match(r'(?:summary|totals):\s+(\d+)', line)
    if m:
        total = int(m.group(1))
units = json.load(open(report))["benchmarks"][0].get("profiled_units", 0)
if not units:
    sys.exit(f"{name} reports no profiled_units")
print(f"{name:<36} {total:>16,} {int(units):>12,} {total / units:>14,.1f}")
EOF
done
