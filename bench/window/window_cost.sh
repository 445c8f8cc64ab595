#!/usr/bin/env bash
# The real window's cost on an X server of its own (Xvfb, Mesa's software OpenGL), connected to
# the virtual IC-7300 and offline. Build first (./scripts/build); arguments go to the benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exec xvfb-run -a -s "-screen 0 1280x900x24" "$root/build/window_cost_bench" "$@"
