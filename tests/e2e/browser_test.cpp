// The program's browser page in a real headless Chromium against the program and the virtual
// transceiver: the page shows the radio's frequency, a click on a digit and a click on the scope's
// strongest carrier tune the radio, and a transmission keyed from the page ends in receive on the
// radio's wire when the browser falls silent and when its tab is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "loopback_socket.hpp"
#include "operator.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";

// The frequency of a "set frequency" frame (FE FE 94 E0 05 and five BCD bytes).
std::optional<std::int64_t> tuned_to(const std::string& frame) {
    if (frame.rfind("FE FE 94 E0 05 ", 0) != 0 || frame.size() != 32) return std::nullopt;
    std::int64_t hz = 0;
    for (int byte = 4; byte >= 0; --byte) hz = hz * 100 + std::stoi(frame.substr(15 + 3 * byte, 2));
    return hz;
}

// The browser script's events by name, on the clock the radio's frame log uses.
struct Script {
    int status = -1;
    std::map<std::string, Clock::time_point> at;
    std::string output;
};

Script run_browser(const std::string& url, std::int64_t frequency, const std::string& screenshot) {
    Script script;
    const std::string command = std::string(KESTRIN_BROWSER_SCRIPT) + " '" + url + "' " + std::to_string(frequency) +
                                " '" + screenshot + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return script;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        script.output += line;
        std::istringstream words(line);
        std::string tag, name;
        long long nanoseconds = 0;
        if (words >> tag >> name >> nanoseconds && tag == "EVENT")
            script.at[name] = Clock::time_point(std::chrono::nanoseconds(nanoseconds));
    }
    script.status = ::pclose(pipe);
    return script;
}

// The first frame the radio read between two moments.
std::optional<LoggedFrame> first_between(VirtualRadioProcess& radio, Clock::time_point from, Clock::time_point to,
                                         const std::function<bool(const std::string&)>& wanted) {
    for (const LoggedFrame& frame : radio.received_frames())
        if (frame.at >= from && frame.at <= to && wanted(frame.bytes)) return frame;
    return std::nullopt;
}

TEST(BrowserPage, TunesTheRadioAndItsTransmissionEndsWithThePage) {
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    const std::uint16_t port = LoopbackSocket::bound().port();  // free now; the program takes it
    ProgramWindow program(std::nullopt,
                          {{"port_name", radio.port()}, {"web_enabled", "1"}, {"web_port", std::to_string(port)}});
    ASSERT_TRUE(opens(program));
    ASSERT_TRUE(connect(program, radio));
    // A strong station 16 kHz above the dial.
    radio.control("signal 14090000 80");

    const Script script = run_browser("http://127.0.0.1:" + std::to_string(port) + "/", 14'074'000,
                                      (program.workdir() / "browser.png").string());
    ASSERT_EQ(script.status, 0) << script.output;
    const auto at = [&](const char* name) { return script.at.at(name); };

    const auto digit = first_between(radio, at("loaded"), at("strongest_column"), [](const std::string& f) {
        return tuned_to(f) == 14'075'000;
    });
    EXPECT_TRUE(digit) << "the kHz digit's upper half did not tune 1 kHz up";

    std::optional<std::int64_t> scope_tune;
    first_between(radio, at("scope_click"), at("keying"), [&](const std::string& f) { return (scope_tune = tuned_to(f)).has_value(); });
    ASSERT_TRUE(scope_tune) << "the click on the scope tuned nothing";
    // Within a point of the sweep (50 kHz over 475 points) and the 1 kHz step the digit chose.
    EXPECT_LE(std::llabs(*scope_tune - 14'090'000), 50'000 / 475 + 1'000) << *scope_tune;

    EXPECT_TRUE(first_between(radio, at("keying"), at("keyed"), [](const std::string& f) { return f == kPttOn; }));
    const auto silent_end = first_between(radio, at("frozen"), at("thawed"), [](const std::string& f) { return f == kPttOff; });
    ASSERT_TRUE(silent_end) << "the radio kept transmitting for a frozen browser";
    // The last heartbeat came at most half a second before the freeze; two seconds of silence end it.
    EXPECT_GE(silent_end->at - at("frozen"), 1400ms);
    EXPECT_LE(silent_end->at - at("frozen"), 3000ms);

    EXPECT_TRUE(first_between(radio, at("keying_again"), at("keyed_again"), [](const std::string& f) { return f == kPttOn; }));
    EXPECT_FALSE(first_between(radio, at("keyed_again"), at("closing_tab"), [](const std::string& f) { return f == kPttOff; }));
    const auto closed_end = first_between(radio, at("closing_tab"), at("done"), [](const std::string& f) { return f == kPttOff; });
    ASSERT_TRUE(closed_end) << "the radio kept transmitting after the tab closed";
    EXPECT_LE(closed_end->at - at("closing_tab"), 2500ms);

    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
}

}  // namespace
