// Cutting the received byte stream into frames, and which frames count as coming from the radio.
#include <gtest/gtest.h>

#include "comm/frame_assembler.hpp"
#include "support/hex.hpp"

namespace {

using Frames = std::vector<std::string>;

class FrameAssemblerTest : public ::testing::Test {
protected:
    // Appends `bytes` and returns the accepted frames, in order.
    Frames feed(const std::vector<std::uint8_t>& bytes) {
        assembler.append(bytes);
        Frames accepted;
        assembler.extract([&](std::span<const std::uint8_t> frame) { accepted.push_back(hex_text(frame)); });
        return accepted;
    }
    Frames feed(const char* hex) { return feed(hex_bytes(hex)); }
    std::string pending() const { return hex_text(assembler.pending()); }

    civ::FrameAssembler assembler;
};

std::vector<std::uint8_t> repeated(std::uint8_t byte, std::size_t count) {
    return std::vector<std::uint8_t>(count, byte);
}

TEST_F(FrameAssemblerTest, TwoFramesInOneReadComeOutInOrder) {
    EXPECT_EQ(feed("FE FE E0 94 0F 01 FD FE FE 00 94 01 03 02 FD"),
              (Frames{"FE FE E0 94 0F 01 FD", "FE FE 00 94 01 03 02 FD"}));
    EXPECT_EQ(pending(), "");
}

TEST_F(FrameAssemblerTest, JunkBeforeAPreambleGoesWithTheFrame) {
    EXPECT_EQ(feed("00 FD 13 FE FE E0 94 FB FD 44"), (Frames{"FE FE E0 94 FB FD"}));
    EXPECT_EQ(pending(), "44");
}

TEST_F(FrameAssemblerTest, FrameSplitAcrossReadsWaitsForItsEnd) {
    EXPECT_EQ(feed("FE FE E0 94 03 00 40"), Frames{});
    EXPECT_EQ(pending(), "FE FE E0 94 03 00 40");
    EXPECT_EQ(feed("07 07 00 FD"), (Frames{"FE FE E0 94 03 00 40 07 07 00 FD"}));
    EXPECT_EQ(pending(), "");
}

TEST_F(FrameAssemblerTest, TruncatedFrameRunsIntoTheNextAsOneCandidate) {
    EXPECT_EQ(feed("FE FE E0 94 03 00 FE FE E0 94 03 00 40 07 07 00 FD"),
              (Frames{"FE FE E0 94 03 00 FE FE E0 94 03 00 40 07 07 00 FD"}));
    EXPECT_EQ(pending(), "");
}

TEST_F(FrameAssemblerTest, OnlyFramesFromTheRadioToUsOrEveryoneAreAccepted) {
    EXPECT_EQ(feed("FE FE 94 E0 14 01 01 28 FD "  // our own echo
                   "FE FE E0 98 FB FD "           // another radio
                   "FE FE 94 98 FB FD "           // traffic between others
                   "FE FE 01 94 FB FD "           // radio to someone else
                   "FE FE E0 94 FD "              // too short
                   "FE FE E0 94 FB FD "           // OK: a sign of life
                   "FE FE 00 94 00 00 40 07 07 00 FD"),
              (Frames{"FE FE E0 94 FB FD", "FE FE 00 94 00 00 40 07 07 00 FD"}));
}

TEST_F(FrameAssemblerTest, IncompleteFrameIsKeptUpToTheBound) {
    auto bytes = hex_bytes("11 22 FE FE E0 94 03");
    bytes.resize(civ::kMaxPendingBytes, 0x00);
    EXPECT_EQ(feed(bytes), Frames{});
    EXPECT_EQ(assembler.pending().size(), civ::kMaxPendingBytes);
}

TEST_F(FrameAssemblerTest, OversizedIncompleteFrameLosesEverythingThroughThePreamblesFirstFe) {
    auto bytes = hex_bytes("11 22 FE FE E0 94 03");
    bytes.resize(civ::kMaxPendingBytes + 1, 0x00);
    EXPECT_EQ(feed(bytes), Frames{});
    EXPECT_EQ(assembler.pending().size(), civ::kMaxPendingBytes + 1 - 3);
    EXPECT_EQ(hex_text(assembler.pending().first(4)), "FE E0 94 03");
}

TEST_F(FrameAssemblerTest, BytesWithoutPreambleAreDroppedBeyondTheBound) {
    EXPECT_EQ(feed(repeated(0x55, civ::kMaxPendingBytes)), Frames{});
    EXPECT_EQ(assembler.pending().size(), civ::kMaxPendingBytes);  // within the bound: kept

    EXPECT_EQ(feed("55"), Frames{});
    EXPECT_EQ(pending(), "");

    // A trailing FE may start a preamble: it survives the trim and completes a frame.
    auto tail = repeated(0x55, civ::kMaxPendingBytes);
    tail.push_back(0xFE);
    EXPECT_EQ(feed(tail), Frames{});
    EXPECT_EQ(pending(), "FE");
    EXPECT_EQ(feed("FE E0 94 0F 00 FD"), (Frames{"FE FE E0 94 0F 00 FD"}));
}

TEST_F(FrameAssemblerTest, PreamblesWithoutEndCannotGrowTheBufferForEver) {
    for (int read = 0; read < 8; ++read) {
        EXPECT_EQ(feed(repeated(0xFE, civ::kMaxPendingBytes)), Frames{});
        EXPECT_LE(assembler.pending().size(), civ::kMaxPendingBytes);
    }
    // The stream can still recover as soon as a frame ends.
    EXPECT_EQ(feed("E0 94 FB FD FE FE E0 94 0F 01 FD"), (Frames{"FE FE E0 94 0F 01 FD"}));
}

}  // namespace
