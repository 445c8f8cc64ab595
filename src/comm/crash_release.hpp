#pragma once
// A transmitting radio outlives a crashed program: it keeps its carrier on until someone walks to
// it. While the link may have the radio keyed, a fatal signal (on Windows, an unhandled exception
// or the C runtime's abort) first writes a prebuilt receive frame to the port, then lets the
// process die as it would have. Nothing can cover SIGKILL or a pulled cable.
#include <cstdint>

// Installs the handlers; once, at start, before any link opens.
void install_crash_release();

// The port (SerialPort::native_handle) to put back to receive should the process crash now.
void arm_crash_release(std::intptr_t port);
// No longer, if `port` is still the one armed (a new link may have armed its own meanwhile).
void disarm_crash_release(std::intptr_t port);
