#!/usr/bin/env bash
# Fails when a tracked C or C++ source differs from .clang-format, and names each such file.
# Changes nothing: `clang-format -i FILE` rewrites a file in the house style.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null ||
  { echo "check-format: clang-format is missing (run scripts/install-deps.sh)" >&2; exit 2; }

mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
[ ${#files[@]} -gt 0 ] || exit 0

if report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  exit 0
fi
# Each difference is reported as "FILE:LINE:COLUMN: error: ..."; a line without that shape is
# clang-format's own failure and is shown as it is.
differing=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ -z "$differing" ]; then
  printf '%s\n' "$report" >&2
  exit 2
fi
printf '%s\n' "$differing" | sed 's/^/check-format: differs from .clang-format: /' >&2
echo "check-format: $(printf '%s\n' "$differing" | wc -l) of ${#files[@]} files differ" >&2
exit 1
