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

}  // namespace

void FrameAssembler::append(std::span<const std::uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void FrameAssembler::extract(const FrameHandler& on_accepted) {
    while (buffer_.size() >= 2) {
        const std::size_t start = find_preamble(buffer_);
        if (start == kNotFound) {
            trim_without_preamble();
            return;
        }
        const std::size_t end = find_end(buffer_, start);
        if (end == kNotFound) {
            trim_without_end(start);
            return;
        }
        const std::span<const std::uint8_t> candidate(buffer_.data() + start, end - start + 1);
        if (is_accepted(candidate)) on_accepted(candidate);
        drop_front(end + 1);
    }
}

void FrameAssembler::trim_without_end(std::size_t preamble) {
    if (buffer_.size() <= kMaxPendingBytes) return;
    // Drop everything up to and including the preamble's first FE. A stream dense with preambles
    // but without FD would then lose only a byte or two per pass and grow for ever, so cut at later
    // preambles until the rest fits; with none left, the bound for preamble-less bytes applies.
    std::size_t cut = preamble + 1;
    while (buffer_.size() - cut > kMaxPendingBytes) {
        const std::size_t next = find_preamble(std::span(buffer_).subspan(cut));
        if (next == kNotFound) break;
        cut += next + 1;
    }
    drop_front(cut);
    trim_without_preamble();
}

void FrameAssembler::trim_without_preamble() {
    if (buffer_.size() <= kMaxPendingBytes) return;
    // A trailing FE may be the first half of a preamble still on its way; keep only that.
    const bool keep_last = buffer_.back() == kPreamble;
    drop_front(buffer_.size() - (keep_last ? 1 : 0));
}

void FrameAssembler::drop_front(std::size_t count) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace civ
