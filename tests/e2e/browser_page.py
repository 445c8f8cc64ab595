#!/usr/bin/python3
"""Works the program's browser page in a real headless Chromium, as an operator would, and prints
what it did when, for the test that reads the radio's side of the link:

    EVENT <name> <CLOCK_MONOTONIC nanoseconds> [value]

Usage: browser_page.py URL FREQUENCY_HZ SCREENSHOT.png
Steps: the page shows the radio's frequency; a click on the upper half of the kHz digit tunes up
1 kHz; the scope's strongest column is found in the canvas's pixels and clicked; the transmit
button keys; the browser is frozen (SIGSTOP) long enough for its heartbeat to stop counting, then
thawed; it keys again and the tab is closed.
"""
import os
import signal
import sys
import time

from headless_chromium import start_chromium
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By


def event(name, value=""):
    print(f"EVENT {name} {time.monotonic_ns()} {value}".rstrip(), flush=True)


def wait_for(driver, script, limit=15.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        result = driver.execute_script(script)
        if result:
            return result
        time.sleep(0.05)
    raise SystemExit(f"timed out waiting for: {script}")


def descendants(pid):
    """Every process under pid (the driver's browser and its helpers)."""
    found, frontier = [], [pid]
    while frontier:
        parent = frontier.pop()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == parent:
                found.append(int(entry))
                frontier.append(int(entry))
    return found


# The topmost pixel of the trace's line colour in each column of the trace's part of the canvas:
# the strongest carrier is the column where it is highest.
STRONGEST_COLUMN = """
const c = document.getElementById('scope');
const g = c.getContext('2d');
const h = Math.round(c.height * 120 / 280);
const d = g.getImageData(0, 0, c.width, h).data;
let best = -1, bestY = h;
for (let x = 2; x < c.width - 2; x++) {
  for (let y = 16; y < bestY; y++) {
    const i = (y * c.width + x) * 4;
    if (Math.abs(d[i] - 179) < 30 && Math.abs(d[i + 1] - 236) < 20 && d[i + 2] > 225) { best = x; bestY = y; break; }
  }
}
return [best, bestY, c.width, c.getBoundingClientRect().width];
"""


def main():
    url, frequency, screenshot = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    driver = start_chromium()
    try:
        driver.get(url)
        wait_for(driver, f"return window.kestrin && window.kestrin.state.connected === true && "
                         f"window.kestrin.state.frequency === {frequency}")
        event("loaded")

        digit = driver.find_element(By.CSS_SELECTOR, '#frequency [data-step="1000"]')
        height = digit.size["height"]
        event("digit_up")
        ActionChains(driver).move_to_element_with_offset(digit, 0, -height // 4).click().perform()
        wait_for(driver, f"return window.kestrin.state.frequency === {frequency + 1000}")

        wait_for(driver, "return window.kestrin.sweeps > 3 && window.kestrin.drawn > 3")
        column, top, width, css_width = driver.execute_script(STRONGEST_COLUMN)
        if column < 0:
            raise SystemExit("no trace on the scope's canvas")
        event("strongest_column", f"{column}/{width}")
        canvas = driver.find_element(By.ID, "scope")
        x = column * css_width / width - css_width / 2
        event("scope_click")
        ActionChains(driver).move_to_element_with_offset(canvas, int(round(x)), 0).click().perform()
        wait_for(driver, f"return window.kestrin.state.frequency !== {frequency + 1000}")
        driver.save_screenshot(screenshot)

        event("keying")
        driver.find_element(By.ID, "ptt").click()
        wait_for(driver, "return window.kestrin.state.transmitting === true && window.kestrin.state.txOwner === 'this'")
        event("keyed")
        browser = descendants(driver.service.process.pid)
        for pid in browser:
            os.kill(pid, signal.SIGSTOP)
        event("frozen")
        time.sleep(4)
        for pid in browser:
            os.kill(pid, signal.SIGCONT)
        event("thawed")
        wait_for(driver, "return window.kestrin.state.transmitting === false")

        event("keying_again")
        driver.find_element(By.ID, "ptt").click()
        wait_for(driver, "return window.kestrin.state.txOwner === 'this'")
        event("keyed_again")
        # Another tab first, so that the driver lives on: the page, hidden, already lets go.
        event("closing_tab")
        driver.execute_script("window.open('about:blank', '_blank')")
        page = driver.current_window_handle
        driver.close()
        driver.switch_to.window([h for h in driver.window_handles if h != page][0])
        time.sleep(3)
    finally:
        driver.quit()
    event("done")


if __name__ == "__main__":
    main()
