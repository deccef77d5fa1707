#!/usr/bin/env bash
# What the benchmarks compare against and the program itself does not need: KWrite, the other
# editor that code_editor_bench starts on the 1,000,000-line script. Run as root.
set -euo pipefail
apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends kwrite
