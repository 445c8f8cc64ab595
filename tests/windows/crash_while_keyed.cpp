// A program that keys the radio through a real link, then crashes: the way the crash path is
// provoked without a crash trigger in the shipped program. Usage: crash_while_keyed COMn fault|abort
#include <cstdlib>
#include <cstring>
#include <thread>

#include "comm/crash_release.hpp"
#include "comm/link_connection.hpp"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    install_crash_release();
    auto [commands_tx, commands_rx] = make_channel<LinkCommand>();
    auto [events_tx, events_rx] = make_channel<LinkEvent>();
    auto link = start_link(argv[1], 115200, std::move(commands_rx), std::move(events_tx),
                           std::make_shared<StopSignal>(), [] {});
    if (!link) return 3;
    commands_tx.send(SetPtt{true});
    // The worker writes it within a few milliseconds; the test checks the radio heard it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (std::strcmp(argv[2], "abort") == 0) std::abort();
    volatile int* nowhere = nullptr;
    *nowhere = 1;  // an access violation, unhandled
    return 0;
}
