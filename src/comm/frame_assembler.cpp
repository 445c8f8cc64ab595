#include "comm/frame_assembler.hpp"

#include <algorithm>

#include "comm/civ_commands.hpp"

namespace civ {

namespace {

constexpr std::size_t kMinimumFrameLength = 6;
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

std::size_t find_preamble(std::span<const std::uint8_t> bytes) {
    const std::uint8_t preamble[] = {kPreamble, kPreamble};
    const auto it = std::search(bytes.begin(), bytes.end(), std::begin(preamble), std::end(preamble));
    return it == bytes.end() ? kNotFound : static_cast<std::size_t>(it - bytes.begin());
}

std::size_t find_end(std::span<const std::uint8_t> bytes, std::size_t from) {
    const auto it = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), kEndOfFrame);
    return it == bytes.end() ? kNotFound : static_cast<std::size_t>(it - bytes.begin());
}

bool is_accepted(std::span<const std::uint8_t> candidate) {
    if (candidate.size() < kMinimumFrameLength) return false;
    const std::uint8_t destination = candidate[2];
    const std::uint8_t source = candidate[3];
    return (destination == kControllerAddress || destination == kBroadcastAddress) &&
           source == kRadioAddress;
}

// How many leading bytes to drop from pending bytes that hold no preamble.
std::size_t excess_without_preamble(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= kMaxPendingBytes) return 0;
    // A trailing FE may be the first half of a preamble still on its way; keep only that.
    return bytes.size() - (bytes.back() == kPreamble ? 1 : 0);
}

// How many leading bytes to drop from pending bytes whose first preamble, at `preamble`, has no
// FD after it.
std::size_t excess_without_end(std::span<const std::uint8_t> bytes, std::size_t preamble) {
    if (bytes.size() <= kMaxPendingBytes) return 0;
    // Drop everything up to and including the preamble's first FE. A stream dense with preambles
    // but without FD would then lose only a byte or two per read and grow for ever, so cut at later
    // preambles until the rest fits; with none left, the bound for preamble-less bytes applies.
    std::size_t cut = preamble + 1;
    while (bytes.size() - cut > kMaxPendingBytes) {
        const std::size_t next = find_preamble(bytes.subspan(cut));
        if (next == kNotFound) return cut + excess_without_preamble(bytes.subspan(cut));
        cut += next + 1;
    }
    return cut;
}

}  // namespace

void FrameAssembler::append(std::span<const std::uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void FrameAssembler::extract(const FrameHandler& on_accepted) {
    std::size_t consumed = 0;  // the buffer is compacted once, after the last frame
    for (;;) {
        const auto rest = std::span<const std::uint8_t>(buffer_).subspan(consumed);
        if (rest.size() < 2) break;
        const std::size_t start = find_preamble(rest);
        if (start == kNotFound) {
            consumed += excess_without_preamble(rest);
            break;
        }
        const std::size_t end = find_end(rest, start);
        if (end == kNotFound) {
            consumed += excess_without_end(rest, start);
            break;
        }
        const auto candidate = rest.subspan(start, end - start + 1);
        if (is_accepted(candidate)) on_accepted(candidate);
        consumed += end + 1;  // junk before the preamble goes with the frame
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed));
}

}  // namespace civ
