#!/usr/bin/python3
"""Opens the program's page in a headless Chromium, waits for the scope to stream, then counts the
sweeps the page receives and the scope frames it draws over the given number of seconds.

Usage: page_frame_rate.py URL SECONDS WINDOW
WINDOW is the program's X window: the page cannot connect the radio, so its "Connecter le
Transceiver" button is clicked, again if the click was lost while the window settled.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from headless_chromium import start_chromium  # noqa: E402


def wait_for(driver, script, limit=20.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if driver.execute_script(script):
            return True
        time.sleep(0.1)
    return False


def connect(driver, window):
    for _ in range(5):
        subprocess.run(["xdotool", "mousemove", "--window", window, "1100", "19", "click", "1"], check=True)
        if wait_for(driver, "return window.kestrin && window.kestrin.state.connected === true", 3.0):
            return
    raise SystemExit("the radio did not connect")


def main():
    url, seconds, window = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    driver = start_chromium()
    try:
        driver.get(url)
        wait_for(driver, "return window.kestrin !== undefined")
        connect(driver, window)
        if not wait_for(driver, "return window.kestrin.sweeps > 10"):
            raise SystemExit("no sweeps came: " + driver.execute_script("return JSON.stringify(window.kestrin.state)"))
        counts = "return [window.kestrin.sweeps, window.kestrin.drawn, performance.now()]"
        sweeps_before, drawn_before, at_before = driver.execute_script(counts)
        time.sleep(seconds)
        sweeps_after, drawn_after, at_after = driver.execute_script(counts)
    finally:
        driver.quit()
    elapsed = (at_after - at_before) / 1000.0
    print(f"sweeps received {(sweeps_after - sweeps_before) / elapsed:.1f}/s, "
          f"scope frames drawn {(drawn_after - drawn_before) / elapsed:.1f}/s over {elapsed:.0f} s")


if __name__ == "__main__":
    main()
