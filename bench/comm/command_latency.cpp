// Time from the user interface's send of a command to its bytes reaching the transceiver, over a
// session of commands sent at an operator's pace (one every 30 ms), against the virtual IC-7300.
//
// Usage: comm_command_latency [count]   (default 1000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "comm/civ_commands.hpp"
#include "support/hex.hpp"
#include "support/link_probe.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double percentile(const std::vector<double>& sorted, double fraction) {
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    VirtualRadioProcess radio;
    if (!radio.ok()) {
        std::fprintf(stderr, "virtual-ic7300 did not start\n");
        return 1;
    }
    LinkProbe link;
    if (const auto started = link.start(radio.port()); !started) {
        std::fprintf(stderr, "%s\n", started.error().c_str());
        return 1;
    }
    // Let the polling settle into its rhythm before measuring.
    link.wait_for(is<UsbTxLevelRead>, 5s);

    // Each command carries its own frequency, so its frame can be found in the radio's log.
    std::map<std::string, Clock::time_point> sent_at;
    auto next = Clock::now();
    for (int i = 0; i < count; ++i) {
        const SetFrequency command{7'000'000 + static_cast<std::uint64_t>(i) * 10};
        const auto frame = civ::build_command_frame(command, 1);
        sent_at[hex_text(*frame)] = Clock::now();
        link.send(command);
        link.collect();  // as the frame cycle would, so the event queue stays short
        next += 30ms;
        std::this_thread::sleep_until(next);
    }
    wait_until([&] {
        std::size_t arrived = 0;
        for (const auto& frame : radio.received_frames()) arrived += sent_at.count(frame.bytes);
        return arrived >= sent_at.size();
    }, 5s);
    link.disconnect(false);

    std::vector<double> latencies_ms;
    for (const auto& frame : radio.received_frames()) {
        const auto sent = sent_at.find(frame.bytes);
        if (sent != sent_at.end())
            latencies_ms.push_back(std::chrono::duration<double, std::milli>(frame.at - sent->second).count());
    }
    if (latencies_ms.empty()) {
        std::fprintf(stderr, "no command reached the radio\n");
        return 1;
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    std::printf("command-to-wire latency over %zu of %d commands, one every 30 ms\n", latencies_ms.size(), count);
    std::printf("  min %.2f ms  p50 %.2f ms  p90 %.2f ms  p99 %.2f ms  max %.2f ms\n", latencies_ms.front(),
                percentile(latencies_ms, 0.50), percentile(latencies_ms, 0.90), percentile(latencies_ms, 0.99),
                latencies_ms.back());
    return latencies_ms.size() == static_cast<std::size_t>(count) ? 0 : 1;
}
