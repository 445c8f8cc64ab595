#pragma once
// The values a link worker keeps between frames that the codec reads or writes.
#include <cstdint>

struct LinkFlags {
    std::uint8_t remembered_filter = 1;  // filter of the last SetMode, reused by SetDataMode on
    bool data_mode = false;              // for mode replies that carry no data-mode byte
    bool transmitting = false;           // selects the transmit poll schedule
    // A frame reaching the other VFO without selecting it waits for its answer: a refusal (FA)
    // meanwhile is its answer, unless another command was written since.
    bool other_vfo_asked = false;
    bool other_vfo_refused = false;      // this radio refused such a frame: none are written again
    // Text went to the keyer and was neither stopped nor followed by receive: it may still send.
    bool cw_sent = false;
    // Text for the keyer waits for its answer: a refusal meanwhile is its answer.
    bool cw_asked = false;
};
