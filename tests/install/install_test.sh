#!/usr/bin/env bash
# cmake --install into a temporary prefix, then checks the installed tree: install_test.sh BUILD
set -euo pipefail
source "$(dirname "$0")/installed_tree.sh"
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/opt/corvelle"
cmake --install "$build" --prefix "$prefix" >/dev/null
check_installed_tree "" "$prefix"
echo "installed tree in $prefix is complete and valid"
