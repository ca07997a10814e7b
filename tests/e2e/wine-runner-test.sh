#!/usr/bin/env bash
# scripts/wine-run.sh and the tally of wine start-up retries in scripts/wine-prefix.sh, with a
# stand-in for wine on PATH: only wine's own start-up failure is started again, each retry is
# counted, and the end of a run fails past one retry.
#   tests/e2e/wine-runner-test.sh SOURCE_DIR
set -euo pipefail
scripts=$1/scripts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "wine-runner-test: $*" >&2; exit 1; }

prefix=$work/prefix
mkdir -p "$prefix" "$work/bin"
touch "$prefix/.cotacoes-ready"
# The stand-in plays the endings listed in $work/endings, one a start: "startup" (wine's
# start-up failure), "silent" (status 1, nothing printed), "ok".
cat > "$work/bin/wine" <<'WINE'
#!/usr/bin/env bash
ending=$(head -n 1 "$ENDINGS"); sed -i 1d "$ENDINGS"
case $ending in
  startup) echo "wine: failed to map the shared user data: c0000018" >&2; exit 1 ;;
  silent) exit 1 ;;
  ok) echo "program output"; echo "program diagnostics" >&2; exit 0 ;;
esac
WINE
chmod +x "$work/bin/wine"
export ENDINGS=$work/endings PATH=$work/bin:$PATH

run() {  # ENDINGS... -> the runner's status, its stdout and stderr in $work/out, $work/err
  printf '%s\n' "$@" > "$ENDINGS"
  : > "$prefix/.cotacoes-retries"
  set +e
  bash "$scripts/wine-run.sh" "$prefix" program.exe > "$work/out" 2> "$work/err"
  status=$?
  set -e
}
retries() { wc -l < "$prefix/.cotacoes-retries"; }

run startup ok
[ "$status" -eq 0 ] || fail "a start-up failure then a run: status $status"
grep -qx 'program output' "$work/out" || fail "the program's stdout did not pass through"
grep -qx 'program diagnostics' "$work/err" || fail "the program's stderr did not pass through"
[ "$(retries)" -eq 1 ] || fail "the retry was not counted"
grep -q 'started again' "$work/err" || fail "the retry was not said on stderr"

run silent ok
[ "$status" -eq 1 ] || fail "a silent status 1 was taken for wine's (status $status)"
[ "$(retries)" -eq 0 ] || fail "a silent status 1 was counted as a retry"

run startup startup startup
[ "$status" -eq 1 ] || fail "three start-up failures: status $status"
[ "$(retries)" -eq 2 ] || fail "three starts should be two retries, not $(retries)"

# The end of the run: one retry passes and is reported, two fail it.
echo "one" > "$prefix/.cotacoes-retries"
out=$(bash "$scripts/wine-prefix.sh" stop "$prefix") || fail "one retry in a run failed it"
echo "$out" | grep -q '1 wine start-up retries' || fail "the count was not reported: $out"
printf 'one\ntwo\n' > "$prefix/.cotacoes-retries"
if bash "$scripts/wine-prefix.sh" stop "$prefix" > /dev/null 2>&1; then fail "two retries in a run passed"; fi
echo "wine-runner-test: passed"
