// How often the link worker wakes while the operator does nothing, against the virtual IC-7300:
// the times its thread went to sleep (voluntary context switches) per second, beside the polls it
// wrote meanwhile. A round of polls costs a wake-up when it is due and one per answer; with the
// scope open, the sweeps stream in besides (about 560 bytes each, 15 a second).
//
// Usage: comm_idle_wakeups [seconds] [scope]   (default 5 s, scope closed)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "support/link_probe.hpp"
#include "support/virtual_radio_process.hpp"

namespace {

using namespace std::chrono_literals;

std::set<std::string> threads_of_this_process() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

long voluntary_switches(const std::string& thread) {
    std::ifstream status("/proc/self/task/" + thread + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key)) return std::atol(line.c_str() + key.size());
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    const bool scope = argc > 2 && std::string(argv[2]) == "scope";
    VirtualRadioProcess radio;
    if (!radio.ok()) {
        std::fprintf(stderr, "virtual-ic7300 did not start\n");
        return 1;
    }
    const auto before = threads_of_this_process();
    LinkProbe link;
    if (const auto started = link.start(radio.port()); !started) {
        std::fprintf(stderr, "%s\n", started.error().c_str());
        return 1;
    }
    std::string worker;
    for (const auto& thread : threads_of_this_process())
        if (!before.contains(thread)) worker = thread;
    if (worker.empty()) {
        std::fprintf(stderr, "the worker's thread was not found\n");
        return 1;
    }
    if (scope) link.send(SetScopeOutput{true});
    // Past the connection's first round of settings, and the first sweep.
    link.wait_for(is<UsbTxLevelRead>, 5s);
    if (scope && !link.wait_for(is<ScopeSweep>, 5s)) {
        std::fprintf(stderr, "no sweep came\n");
        return 1;
    }

    const std::size_t polls_before = radio.received_frames().size();
    const long switches_before = voluntary_switches(worker);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long switches = voluntary_switches(worker) - switches_before;
    const std::size_t polls = radio.received_frames().size() - polls_before;
    link.disconnect(false);

    std::printf("idle link%s over %d s: the worker woke %.1f times/s and wrote %.1f polls/s (%.2f wake-ups per poll)\n",
                scope ? " with the scope streaming" : "", seconds, static_cast<double>(switches) / seconds,
                static_cast<double>(polls) / seconds, static_cast<double>(switches) / static_cast<double>(polls));
    return 0;
}
