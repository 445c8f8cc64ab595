#include "radio_frames.hpp"

#include <algorithm>

namespace vradio {

namespace {
constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::size_t kLongestFrame = 64;
constexpr std::size_t kShortestFrame = 6;  // FE FE dst src cmd FD
}  // namespace

void FrameSplitter::append(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

Bytes FrameSplitter::next() {
    for (;;) {
        const std::uint8_t preamble[] = {kPreamble, kPreamble};
        const auto start = std::search(pending_.begin(), pending_.end(), std::begin(preamble), std::end(preamble));
        if (start == pending_.end()) {
            // Keep a lone trailing FE: it may be half of the next preamble.
            const bool keep_last = !pending_.empty() && pending_.back() == kPreamble;
            pending_.erase(pending_.begin(), pending_.end() - (keep_last ? 1 : 0));
            return {};
        }
        pending_.erase(pending_.begin(), start);
        const auto end = std::find(pending_.begin() + 2, pending_.end(), kEnd);
        if (end == pending_.end()) {
            if (pending_.size() > kLongestFrame) pending_.erase(pending_.begin(), pending_.begin() + 2);
            if (pending_.size() > kLongestFrame) continue;
            return {};
        }
        Bytes frame(pending_.begin(), end + 1);
        pending_.erase(pending_.begin(), end + 1);
        // A preamble repeated as line noise (FE FE FE ...) belongs to the frame that follows.
        while (frame.size() > kShortestFrame && frame[2] == kPreamble) frame.erase(frame.begin());
        if (frame.size() >= kShortestFrame) return frame;
    }
}

Bytes radio_frame(std::uint8_t destination, std::initializer_list<std::span<const std::uint8_t>> parts) {
    Bytes frame{kPreamble, kPreamble, destination, kOwnAddress};
    for (auto part : parts) frame.insert(frame.end(), part.begin(), part.end());
    frame.push_back(kEnd);
    return frame;
}

}  // namespace vradio
