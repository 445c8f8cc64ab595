// Sweeps of the spectrum scope put back together from their eleven frames, or dropped whole.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "comm/civ_commands.hpp"
#include "comm/civ_values.hpp"
#include "comm/scope_assembler.hpp"
#include "support/hex.hpp"

namespace {

using Frame = std::vector<std::uint8_t>;

// The nine bytes before the data and the closing FD make the 10 in the reserve. The data therefore
// starts at index 9 of a frame, which the cases below rely on when they alter a single point.
Frame scope_frame(unsigned sequence, const std::vector<std::uint8_t>& data) {
    Frame frame;
    frame.reserve(data.size() + 10);
    // The number travels as two decimal digits in one byte, so sequence 10 goes out as 0x10 and
    // not 0x0A. The cast to int gives the braced list a single element type, without which the
    // loop could not deduce one.
    for (std::uint8_t byte : {0xFE, 0xFE, 0xE0, 0x94, 0x27, 0x00, 0x00, static_cast<int>(civ::encode_bcd_pair(sequence)), 0x11})
        frame.push_back(static_cast<std::uint8_t>(byte));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(0xFD);
    return frame;
}

// The eleven frames of a sweep: `header` after the sequence numbers of the first, then points
// 0, 1, 2 ... (modulo 161) in the others.
std::vector<Frame> sweep_frames(const std::vector<std::uint8_t>& header) {
    std::vector<Frame> frames{scope_frame(1, header)};
    // Runs on across frames and is not reset for each: nine frames of 50 and a last one of 25 give
    // 475 points, the last of them 474 % 161 = 152.
    unsigned next = 0;
    for (unsigned sequence = 2; sequence <= 11; ++sequence) {
        std::vector<std::uint8_t> points(sequence == 11 ? 25 : 50);
        for (auto& point : points) point = static_cast<std::uint8_t>(next++ % 161);
        frames.push_back(scope_frame(sequence, points));
    }
    return frames;
}

// Centre mode: 14 074 000 Hz, ±25 kHz; fixed mode: 14 000 000 to 14 350 000 Hz.
const std::vector<std::uint8_t> kCentre = {0x00, 0x00, 0x40, 0x07, 0x14, 0x00, 0x00, 0x50, 0x02, 0x00, 0x00, 0x00};
// Fixed mode sends both edges, which come out as they went in. Centre mode sends the middle and
// the distance to each side, so 14 074 000 and 25 000 must come out as 14 049 000 and 14 099 000.
const std::vector<std::uint8_t> kFixed = {0x01, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x35, 0x14, 0x00, 0x00};
// Fixed mode from -10 kHz (the 1 GHz digit F) to 50 kHz.
const std::vector<std::uint8_t> kBelowZero = {0x01, 0x00, 0x00, 0x01, 0x00, 0xF0, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};

// One assembler takes the whole list, so whatever a broken sweep leaves behind in it meets the
// frames that follow. A dropped sweep shows only as a missing entry in the result.
std::vector<ScopeSweep> assemble(const std::vector<Frame>& frames) {
    civ::ScopeAssembler assembler;
    std::vector<ScopeSweep> sweeps;
    for (const Frame& frame : frames)
        if (auto sweep = assembler.add(frame)) sweeps.push_back(*sweep);
    return sweeps;
}

// Each case builds good frames, spoils them in one way and says how many sweeps must survive.
// Index i in a list holds sequence i + 1.
TEST(ScopeAssembler, WholeSweepsComeOutAndBrokenOnesNever) {
    const struct {
        const char* name;
        std::function<std::vector<Frame>()> frames;
        int sweeps;
        // Edges of the last sweep to come out; not looked at when no sweep is expected.
        std::int64_t low, high;
    } cases[] = {
        {"centre mode", [] { return sweep_frames(kCentre); }, 1, 14'049'000, 14'099'000},
        {"fixed mode", [] { return sweep_frames(kFixed); }, 1, 14'000'000, 14'350'000},
        {"lower edge below zero", [] { return sweep_frames(kBelowZero); }, 1, -10'000, 50'000},
        {"two in a row", [] {
             // The edges expected are those of the second sweep, so nothing of the first may
             // linger once it has been delivered.
             auto frames = sweep_frames(kCentre);
             const auto second = sweep_frames(kFixed);
             frames.insert(frames.end(), second.begin(), second.end());
             return frames;
         }, 2, 14'000'000, 14'350'000},
        {"out of order", [] {
             auto frames = sweep_frames(kCentre);
             // Sequence 5 arrives where 4 is due. The 4 that follows must not revive the sweep.
             std::swap(frames[3], frames[4]);
             return frames;
         }, 0, 0, 0},
        {"a frame missing", [] {
             auto frames = sweep_frames(kCentre);
             // Sequence 6 is gone, so 7 arrives in its place.
             frames.erase(frames.begin() + 5);
             return frames;
         }, 0, 0, 0},
        {"a frame repeated", [] {
             auto frames = sweep_frames(kCentre);
             // Sequence 6 comes twice with the same content. An exact copy is not skipped: it
             // costs the whole sweep.
             const Frame repeated = frames[5];
             frames.insert(frames.begin() + 5, repeated);
             return frames;
         }, 0, 0, 0},
        {"a point above the top", [] {
             auto frames = sweep_frames(kCentre);
             // Index 12 is the fourth point of sequence 7. The value 160 occurs in the good sweeps
             // and is accepted, so 161 is the first one refused.
             frames[6][12] = 161;
             return frames;
         }, 0, 0, 0},
        {"a point too many", [] {
             auto frames = sweep_frames(kCentre);
             // Goes in before the closing FD, so the frame still ends properly and holds 51
             // points. The value 10 is within range, which leaves the count as the only thing
             // wrong.
             frames[2].insert(frames[2].end() - 1, 10);
             return frames;
         }, 0, 0, 0},
        {"a sweep begun again after a broken one", [] {
             auto frames = sweep_frames(kCentre);
             // Sequences 1 to 7 remain and 8 is due when a new first frame arrives. That frame
             // must start afresh, and only the fixed-mode sweep comes out.
             frames.erase(frames.begin() + 7, frames.end());
             const auto again = sweep_frames(kFixed);
             frames.insert(frames.end(), again.begin(), again.end());
             return frames;
         }, 1, 14'000'000, 14'350'000},
        {"no first frame", [] {
             auto frames = sweep_frames(kCentre);
             frames.erase(frames.begin());
             return frames;
         }, 0, 0, 0},
        // Line noise: with no sweep open, 00 is the number awaited.
        {"a frame numbered 00 before any first frame", [] {
             return std::vector<Frame>{scope_frame(0, std::vector<std::uint8_t>(50, 10))};
         }, 0, 0, 0},
        {"a frame numbered 00 after a broken sweep", [] {
             auto frames = sweep_frames(kCentre);
             // Sequences 1 to 3 remain, so the frame numbered 00 is not the next one. Its 50
             // points are all valid, and only its number can rule it out.
             frames.resize(3);
             frames.push_back(scope_frame(0, std::vector<std::uint8_t>(50, 10)));
             return frames;
         }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sweeps = assemble(c.frames());
        // Stops the whole test at the first wrong count, so later cases do not run; the trace
        // above names the case.
        ASSERT_EQ(sweeps.size(), static_cast<std::size_t>(c.sweeps));
        if (sweeps.empty()) continue;
        EXPECT_EQ(sweeps.back().low_hz, c.low);
        EXPECT_EQ(sweeps.back().high_hz, c.high);
        EXPECT_FALSE(sweeps.back().out_of_range);
        ASSERT_EQ(sweeps.back().points.size(), kScopePoints);
        // Checks order as well as content: a frame stored at the wrong offset would shift the
        // pattern, and point 161 must be 0 again.
        for (std::size_t i = 0; i < kScopePoints; ++i) ASSERT_EQ(sweeps.back().points[i], i % 161) << i;
    }
}

TEST(ScopeAssembler, OutOfRangeComesAloneWithNoPoints) {
    std::vector<std::uint8_t> header = kCentre;
    // The last byte of the header is the out-of-range mark. With it set, the first frame alone
    // yields a sweep, without waiting for the other ten.
    header.back() = 0x01;
    const auto sweeps = assemble({scope_frame(1, header)});
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_TRUE(sweeps[0].out_of_range);
    EXPECT_TRUE(sweeps[0].points.empty());
}

// Addresses stand the other way round from the sweep frames, 94 before E0. A span is written as
// pairs of decimal digits, lowest pair first, so 2'500 ends in 00 25 00 00 00.
TEST(ScopeAssembler, TheScopeCommands) {
    const struct {
        LinkCommand command;
        const char* bytes;
    } cases[] = {
        {SetScopeOutput{true}, "FE FE 94 E0 27 11 01 FD"},
        {SetScopeOutput{false}, "FE FE 94 E0 27 11 00 FD"},
        {SetScopeFixed{false}, "FE FE 94 E0 27 14 00 00 FD"},
        {SetScopeFixed{true}, "FE FE 94 E0 27 14 00 01 FD"},
        {SetScopeSpan{2'500}, "FE FE 94 E0 27 15 00 00 25 00 00 00 FD"},
        {SetScopeSpan{500'000}, "FE FE 94 E0 27 15 00 00 00 50 00 00 FD"},
        {SetScopeSpeed{2}, "FE FE 94 E0 27 1A 00 02 FD"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex_text(*civ::build_command_frame(c.command, 1)), c.bytes);
}

}  // namespace
