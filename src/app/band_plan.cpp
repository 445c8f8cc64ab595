/*
 * Holds the fixed table of bands and tests frequencies against it. Rows follow the button layout,
 * not frequency, and ranges may touch, so in_any_band goes row by row through in_band and stops at
 * the first hit.
 */
#include "app/band_plan.hpp"

#include <algorithm>

#include "app/radio_state.hpp"

namespace {
constexpr std::uint32_t kAmateurBlue = 0x0D47A1;
constexpr std::uint32_t kCbOrange = 0xE65100;
constexpr std::uint32_t kPirateRed = 0xD32F2F;
}  // namespace

// In the order of the buttons: two rows of amateur bands, then the CB and pirate rows.
const std::array<Band, 15> kBands = {{
    {"160m", 1'800'000, 2'000'000, 1'840'000, Mode::lsb, kAmateurBlue},
    {"80m", 3'500'000, 3'800'000, 3'650'000, Mode::lsb, kAmateurBlue},
    {"40m", 7'000'000, 7'200'000, 7'100'000, Mode::lsb, kAmateurBlue},
    {"30m", 10'100'000, 10'150'000, 10'100'000, Mode::cw, kAmateurBlue},
    {"20m", 14'000'000, 14'350'000, 14'200'000, Mode::usb, kAmateurBlue},
    {"17m", 18'068'000, 18'168'000, 18'100'000, Mode::usb, kAmateurBlue},
    {"15m", 21'000'000, 21'450'000, 21'200'000, Mode::usb, kAmateurBlue},
    {"12m", 24'890'000, 24'990'000, 24'900'000, Mode::usb, kAmateurBlue},
    {"10m", 28'000'000, 29'700'000, 28'500'000, Mode::usb, kAmateurBlue},
    {"6m", 50'000'000, 52'000'000, 50'100'000, Mode::usb, kAmateurBlue},
    {"CB C19", 26'960'000, 27'410'000, 27'185'000, Mode::am, kCbOrange},
    {"SSTV", 27'650'000, 27'750'000, 27'700'000, Mode::usb, kCbOrange},
    {"11m DX", 27'553'000, 27'558'000, 27'555'000, Mode::usb, kPirateRed},
    {"45m", 6'500'000, 6'700'000, 6'660'000, Mode::lsb, kPirateRed},
    {"88m", 3'200'000, 3'500'000, 3'420'000, Mode::lsb, kPirateRed},
}};

// Both edges count, so 3,500,000 Hz lies in 80m and 88m alike. 30m relies on the lower edge being
// included, as its button tunes to exactly 10,100,000.
bool in_band(const Band& band, std::uint64_t hz) { return band.low <= hz && hz <= band.high; }

bool in_any_band(std::uint64_t hz) {
    // Gaps between rows give false: 27,500,000 Hz is above CB C19's 27,410,000 and below 11m DX's
    // 27,553,000.
    return std::any_of(kBands.begin(), kBands.end(), [hz](const Band& band) { return in_band(band, hz); });
}
