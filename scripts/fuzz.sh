#!/usr/bin/env bash
# `make fuzz`: builds every fuzz target with clang, libFuzzer, AddressSanitizer and UBSan in
# build-fuzz/, runs each for FUZZ_SECONDS on a scratch copy of its committed corpus, and prints
# the executions per second and the total executions of each. Exits non-zero when any target
# crashed, leaked, hung or could not be built; the input that did it is kept under
# build-fuzz/fuzz-run/<target>/ and its path is printed.
#
# Environment:
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_JOBS      targets run side by side (default: half the processors, at least 1)
#   FUZZ_TARGETS   space-separated names to run only those (default: every declared target)
#   FUZZ_BUILD     build folder (default build-fuzz)
#
# The committed corpora are never written: libFuzzer adds what it finds to its first corpus
# folder, so it is handed a copy. Growing a committed corpus is a deliberate, reviewed act.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
procs=$(nproc 2>/dev/null || echo 2)
jobs=${FUZZ_JOBS:-$(( procs / 2 > 0 ? procs / 2 : 1 ))}

for tool in clang clang++ cmake ninja; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (run scripts/install-deps.sh)" >&2; exit 2; }
done

# libFuzzer's runtime comes with compiler-rt; a clang without it fails only at link time, with
# a message that does not say so. Try a one-line target first.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>"$probe/err"; then
  echo "fuzz: clang cannot link a libFuzzer target here (libclang-rt-14-dev missing?):" >&2
  cat "$probe/err" >&2
  exit 2
fi

# COTACOES_FUZZ also instruments every library for coverage, so that libFuzzer is guided by the
# parsers' own branches and not only by the few lines of each target.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCOTACOES_FUZZ=ON -DCOTACOES_SANITIZE=ON >/dev/null

list="$build/fuzz-targets.txt"
[ -f "$list" ] || { echo "fuzz: $list was not written by the configure step" >&2; exit 2; }

names=()
declare -A corpus_of binary_of
while IFS='|' read -r name corpus binary; do
  [ -n "$name" ] || continue
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  case "$corpus" in /*) ;; *) corpus="$root/$corpus" ;; esac
  names+=("$name")
  corpus_of[$name]=$corpus
  binary_of[$name]=$binary
done <"$list"

if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz: no fuzz target is declared yet (nothing to run)"
  exit 0
fi

echo "fuzz: building ${names[*]}"
ninja -C "$build" "${names[@]}"

run="$build/fuzz-run"
rm -rf "$run"
mkdir -p "$run"

# One target: its own scratch corpus, its own artefact folder, its own log.
fuzz_one() {
  local name=$1 dir="$run/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  if [ -d "${corpus_of[$name]}" ]; then
    cp -R "${corpus_of[$name]}/." "$dir/corpus/"
  fi
  local extra=()
  local src
  src=$(dirname "${corpus_of[$name]}")
  for dict in "$src"/*.dict; do
    [ -f "$dict" ] && extra+=("-dict=$dict")
  done
  local status=0
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
    "${binary_of[$name]}" "$dir/corpus" \
    -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/artifacts/" "${extra[@]}" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

running=0
for name in "${names[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

# libFuzzer's closing lines: "stat::number_of_executed_units: N" and
# "stat::average_exec_per_sec: N"; a crashed run still prints them after the report.
failed=0
summary="$run/summary.txt"
printf '%-28s %10s %14s %12s  %s\n' target exec/s executions corpus outcome | tee "$summary"
for name in "${names[@]}"; do
  dir="$run/$name"
  log="$dir/log"
  total=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  units=$(find "$dir/corpus" -type f | wc -l)
  status=$(cat "$dir/status")
  outcome=ok
  if [ "$status" != 0 ]; then
    failed=1
    artifact=$(find "$dir/artifacts" -type f | head -1)
    outcome="FAILED (exit $status) ${artifact:-see $log}"
    echo "fuzz: $name failed; reproduce with: ${binary_of[$name]} ${artifact:-<input>}" >&2
  fi
  printf '%-28s %10s %14s %12s  %s\n' "$name" "${rate:-?}" "${total:-?}" "$units" "$outcome" | tee -a "$summary"
done
echo "fuzz: $seconds s per target, $jobs side by side; logs in $run/<target>/log"

if [ "$failed" -ne 0 ]; then
  exit 1
fi
