#include "comm/scope_assembler.hpp"

#include <algorithm>
#include <array>

#include "comm/civ_values.hpp"

namespace civ {

namespace {

// FE FE E0 94 27 00 00 <seq> <max>, then the frame's data, then FD.
constexpr std::size_t kSequence = 7;
constexpr std::size_t kCount = 8;
constexpr std::size_t kData = 9;
constexpr std::size_t kPointsPerFrame = 50;
// Mode, two five-byte frequencies, the out-of-range flag.
constexpr std::size_t kHeaderBytes = 12;

// Two BCD digits; nothing for a byte that is no BCD pair.
std::optional<std::uint8_t> bcd(std::uint8_t byte) {
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9) return std::nullopt;
    return static_cast<std::uint8_t>((byte >> 4) * 10 + (byte & 0x0F));
}

// A five-byte BCD frequency whose 1 GHz digit F makes it negative.
std::int64_t signed_frequency(std::span<const std::uint8_t, 5> bytes) {
    std::array<std::uint8_t, 5> digits{};
    std::copy(bytes.begin(), bytes.end(), digits.begin());
    const bool negative = (digits[4] >> 4) == 0x0F;
    if (negative) digits[4] &= 0x0F;
    const auto hz = static_cast<std::int64_t>(decode_frequency(digits));
    return negative ? -hz : hz;
}

std::size_t points_in(std::uint8_t sequence) {
    return sequence == kScopeFrames ? kScopePoints - kPointsPerFrame * (kScopeFrames - 2) : kPointsPerFrame;
}

}  // namespace

bool is_scope_frame(std::span<const std::uint8_t> frame) {
    return frame.size() > kData && frame[4] == 0x27 && frame[5] == 0x00;
}

std::optional<ScopeSweep> ScopeAssembler::add(std::span<const std::uint8_t> frame) {
    if (!is_scope_frame(frame)) return std::nullopt;
    const auto sequence = bcd(frame[kSequence]);
    const auto count = bcd(frame[kCount]);
    const std::span<const std::uint8_t> data = frame.subspan(kData, frame.size() - 1 - kData);
    if (!sequence || count != kScopeFrames) {
        drop();
        return std::nullopt;
    }
    // The first frame always opens a new sweep, whatever was under way.
    if (*sequence == 1) {
        drop();
        if (data.size() != kHeaderBytes || data[kHeaderBytes - 1] > 0x01) return std::nullopt;
        sweep_ = ScopeSweep{};
        sweep_.mode = data[0];
        const std::int64_t first = signed_frequency(data.subspan<1, 5>());
        const std::int64_t second = signed_frequency(data.subspan<6, 5>());
        const bool centred = sweep_.mode == scope_mode::center || sweep_.mode == scope_mode::scroll_center;
        sweep_.low_hz = centred ? first - second : first;
        sweep_.high_hz = centred ? first + second : second;
        sweep_.out_of_range = data[kHeaderBytes - 1] == 0x01;
        if (sweep_.out_of_range) return sweep_;
        sweep_.points.assign(kScopePoints, 0);
        next_ = 2;
        filled_ = 0;
        return std::nullopt;
    }
    // A frame numbered 00 matches no sweep: next_ is 0 only while none is open.
    if (next_ == 0 || *sequence != next_ || data.size() != points_in(*sequence) ||
        std::any_of(data.begin(), data.end(), [](std::uint8_t p) { return p > kScopeTop; })) {
        drop();
        return std::nullopt;
    }
    std::copy(data.begin(), data.end(), sweep_.points.begin() + static_cast<std::ptrdiff_t>(filled_));
    filled_ += data.size();
    if (*sequence < kScopeFrames) {
        ++next_;
        return std::nullopt;
    }
    drop();
    return sweep_;
}

}  // namespace civ
