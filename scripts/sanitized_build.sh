# Shared by CI and scripts/fuzz.sh: the clang build with AddressSanitizer, UndefinedBehaviorSanitizer
# and the fuzz targets, warnings as errors. build_sanitized [TARGET...] configures and builds it.
SANITIZED_BUILD_DIR="${CORVELLE_SANITIZED_BUILD_DIR:-$ROOT/build-asan}"
SANITIZED_UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

build_sanitized() {
    if [[ ! -f "$SANITIZED_BUILD_DIR/build.ninja" ]]; then
        CC=clang CXX=clang++ cmake -S "$ROOT" -B "$SANITIZED_BUILD_DIR" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_WERROR=ON -DCORVELLE_SANITIZE=ON \
            -DCORVELLE_FUZZ=ON
    fi
    local targets=()
    (($# > 0)) && targets=(--target "$@")
    cmake --build "$SANITIZED_BUILD_DIR" --parallel "${CORVELLE_JOBS:-2}" "${targets[@]}"
}
