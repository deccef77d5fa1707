# Shared by ./run and ./test: install missing Debian packages, then configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${CORVELLE_BUILD_DIR:-$ROOT/build}"

install_packages() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$ROOT/scripts/debian-packages.txt"
    ((${#missing[@]} == 0)) && return 0
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "Corvelle needs these Debian packages: ${missing[*]}" >&2
        echo "Install them, as root, with:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
}

build() {
    # Also a folder configured before the tests became optional gets them.
    if [[ ! -f "$BUILD_DIR/build.ninja" ]] ||
        ! grep -q '^BUILD_TESTING:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCORVELLE_WERROR=ON -DBUILD_TESTING=ON
    fi
    cmake --build "$BUILD_DIR" --parallel "${CORVELLE_JOBS:-$(nproc)}"
}
