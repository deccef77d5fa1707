#!/usr/bin/env bash
# A long fuzzing campaign on all cores: scripts/fuzz.sh TARGET [SECONDS]   (default one hour)
# TARGET is a fuzz target without its prefix (run_script, arguments, ...). The corpus the
# campaign grows is kept outside the repository, in $CORVELLE_FUZZ_DIR/TARGET (default
# ~/.cache/corvelle-fuzz/TARGET), seeded from tests/fuzz/corpus/TARGET; crashing inputs are
# written there as crash-*. Copy an input worth keeping into tests/fuzz/corpus/TARGET/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/sanitized_build.sh"

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 TARGET [SECONDS]" >&2
    exit 2
fi
target="$1"
seconds="${2:-3600}"
[[ -d "$ROOT/tests/fuzz/corpus/$target" ]] || { echo "no fuzz target '$target'" >&2; exit 2; }

build_sanitized "fuzz_$target"
work="${CORVELLE_FUZZ_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/corvelle-fuzz}/$target"
mkdir -p "$work/corpus"
jobs="${CORVELLE_FUZZ_JOBS:-$(nproc)}"
echo "Fuzzing $target for $seconds s with $jobs jobs; corpus and crashes in $work"
use_fuzzing_options
exec "$SANITIZED_BUILD_DIR/tests/fuzz/fuzz_$target" "$work/corpus" "$ROOT/tests/fuzz/corpus/$target" \
    -fork="$jobs" -max_total_time="$seconds" -artifact_prefix="$work/"
