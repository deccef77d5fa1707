# Shared by CI and scripts/fuzz.sh: the clang build with AddressSanitizer, UndefinedBehaviorSanitizer
# and the fuzz targets, warnings as errors. build_sanitized [TARGET...] configures and builds it.
SANITIZED_BUILD_DIR="${CORVELLE_SANITIZED_BUILD_DIR:-$ROOT/build-asan}"

# Undefined behaviour stops the program with a stack; leaks are reported but for the listed
# ones, whose frames only full stacks show; running out of memory gives what a plain allocator
# gives (no memory, then bad_alloc), which the out-of-memory tests expect. The build runs the
# test programs too (to list their tests), so it uses the same options.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan-suppressions.txt:print_suppressions=0"

build_sanitized() {
    if [[ ! -f "$SANITIZED_BUILD_DIR/build.ninja" ]] ||
        ! grep -q '^BUILD_TESTING:BOOL=ON$' "$SANITIZED_BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
        # -O1 and line tables only: quicker to build, and enough for reports with file and line.
        CXX=clang++ cmake -S "$ROOT" -B "$SANITIZED_BUILD_DIR" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
            -DCORVELLE_WERROR=ON -DCORVELLE_SANITIZE=ON -DCORVELLE_FUZZ=ON -DBUILD_TESTING=ON
    fi
    local targets=()
    (($# > 0)) && targets=(--target "$@")
    cmake --build "$SANITIZED_BUILD_DIR" --parallel "${CORVELLE_JOBS:-$(nproc)}" "${targets[@]}"
}

# Fuzzing checks each input for leaks itself, and needs the fast default stack unwinding.
use_fuzzing_options() {
    export ASAN_OPTIONS="detect_leaks=1"
    unset LSAN_OPTIONS
}
