// Arbitrary bytes from the serial line, cut into reads of arbitrary sizes, through reassembly and
// decoding. Beyond crashes and memory errors, it checks what the rest of the program relies on.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "comm/civ_decoder.hpp"
#include "common/ic7300.hpp"
#include "comm/frame_assembler.hpp"
#include "comm/scope_assembler.hpp"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void check_frame(std::span<const std::uint8_t> frame) {
    check(frame.size() >= 6);
    check(frame[0] == 0xFE && frame[1] == 0xFE && frame.back() == 0xFD);
    check(frame[2] == 0xE0 || frame[2] == 0x00);
    check(frame[3] == 0x94);
}

void check_event(const LinkEvent& event) {
    if (const auto* frequency = std::get_if<FrequencyRead>(&event))
        check(frequency->hz >= ic7300::kLowestHz && frequency->hz <= ic7300::kHighestHz);
    if (const auto* mode = std::get_if<ModeRead>(&event))
        check(ic7300::code_of(mode->mode) <= 3 || mode->mode == ic7300::Mode::fm);
    check(!std::holds_alternative<LinkLost>(event));
}

// A sweep is whole: every point within the scope's height, an out-of-range one without points.
void check_sweep(const ScopeSweep& sweep) {
    check(sweep.points.size() == (sweep.out_of_range ? 0 : kScopePoints));
    for (std::uint8_t point : sweep.points) check(point <= kScopeTop);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte sets the read size; the second the worker's data-mode flag and how many
    // times the rest is sent, so that short inputs can still overflow the reassembly bound.
    const std::size_t read_size = data[0] % 96 + 1;
    LinkFlags flags;
    flags.data_mode = data[1] & 1;
    const int repeats = 1 + (data[1] >> 1) % 4;
    const std::span<const std::uint8_t> input(data + 2, size - 2);

    civ::FrameAssembler assembler;
    civ::ScopeAssembler scope;
    for (int pass = 0; pass < repeats; ++pass) {
        for (auto stream = input; !stream.empty();) {
            const auto read = stream.first(std::min(read_size, stream.size()));
            stream = stream.subspan(read.size());
            assembler.append(read);
            assembler.extract([&](std::span<const std::uint8_t> frame) {
                check_frame(frame);
                if (const auto sweep = scope.add(frame)) check_sweep(*sweep);
                else if (const auto event = civ::decode_frame(frame, flags)) check_event(*event);
            });
            check(assembler.pending().size() <= civ::kMaxPendingBytes);
        }
    }
    return 0;
}
