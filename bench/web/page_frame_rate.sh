#!/usr/bin/env bash
# The browser page's own frame rate against the sweeps it is sent: the real program, connected to
# the virtual IC-7300 on an Xvfb of its own, serves its page to a headless Chromium that shows the
# scope. Build first (./scripts/build); the argument is the length of the measurement in seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
port=7398
work=$(mktemp -d /tmp/kestrin-page-bench-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

"$root/build/virtual-ic7300" --link "$work/ic7300" >/dev/null &
for _ in $(seq 200); do [ -e "$work/ic7300" ] && break; sleep 0.05; done

# A first start makes the database; the settings a previous session would have left go in after.
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    set -e
    "$1/build/orvane-kestrin" & program=$!
    for _ in $(seq 200); do [ -e memories.db ] && break; sleep 0.05; done
    sleep 1; kill $program; wait $program || true
    /usr/bin/python3 - "$2" "$3" <<PY
import sqlite3, sys
db = sqlite3.connect("memories.db")
for key, value in (("port_name", sys.argv[1]), ("web_enabled", "1"), ("web_port", sys.argv[2])):
    db.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", (key, value))
db.commit()
PY
    "$1/build/orvane-kestrin" & program=$!
    window=$(xdotool search --sync --name "^Orvane")
    /usr/bin/python3 "$1/bench/web/page_frame_rate.py" "http://127.0.0.1:$3/" "$4" "$window"
    kill $program; wait $program || true
' _ "$root" "$work/ic7300" "$port" "$seconds"
