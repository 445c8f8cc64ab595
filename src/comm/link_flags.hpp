#pragma once
// The values a link worker keeps between frames that the codec reads or writes.
#include <cstdint>

struct LinkFlags {
    std::uint8_t remembered_filter = 1;  // filter of the last SetMode, reused by SetDataMode on
    bool data_mode = false;              // for mode replies that carry no data-mode byte
    bool transmitting = false;           // selects the transmit poll schedule
};
