// Bytes written for every command, and what executing one changes in the worker's flags.
#include <gtest/gtest.h>

#include "comm/civ_commands.hpp"
#include "support/hex.hpp"

namespace {

// The expected frame is spelled as hex_text prints it, upper-case byte pairs with single spaces
// between, because the test compares text.
struct CommandCase {
    LinkCommand command;
    const char* bytes;
};

TEST(CivCommands, EveryCommandHasItsFrame) {
    // This filter belongs to no command. It shows where the builder takes it from its second
    // argument: SetDataMode{true} ends in 03, while SetDataMode{false} sends 00 and the SetMode
    // rows keep their own 2 and 7.
    const std::uint8_t remembered_filter = 3;
    // Numbers go out as two decimal digits per byte. Frequencies use five bytes, lowest pair
    // first: 7 074 000 is 0007074000, so 00 40 07 07 00. With eleven digits the leading one is
    // lost: 12 345 678 901 is sent as 2 345 678 901. Levels use two bytes, highest pair first, so
    // 128 is 01 28. The attenuator's on value is 20, not 01.
    const CommandCase cases[] = {
        {SetFrequency{7'074'000}, "FE FE 94 E0 05 00 40 07 07 00 FD"},
        {SetFrequency{74'800'000}, "FE FE 94 E0 05 00 00 80 74 00 FD"},
        {SetFrequency{12'345'678'901ULL}, "FE FE 94 E0 05 01 89 67 45 23 FD"},  // ten digits fit
        {SetMode{ic7300::Mode::cw, 2}, "FE FE 94 E0 06 03 02 FD"},
        {SetMode{ic7300::mode_of(9), 7}, "FE FE 94 E0 06 09 07 FD"},  // sent as given, unchecked
        {SetDataMode{true}, "FE FE 94 E0 1A 06 01 03 FD"},
        {SetDataMode{false}, "FE FE 94 E0 1A 06 00 00 FD"},
        {SetPtt{true}, "FE FE 94 E0 1C 00 01 FD"},
        {SetPtt{false}, "FE FE 94 E0 1C 00 00 FD"},
        {SelectVfo{false}, "FE FE 94 E0 07 00 FD"},
        {SelectVfo{true}, "FE FE 94 E0 07 01 FD"},
        {SwapVfo{}, "FE FE 94 E0 07 B0 FD"},
        {EqualizeVfo{}, "FE FE 94 E0 07 A0 FD"},
        {SetSplit{true}, "FE FE 94 E0 0F 01 FD"},
        {SetSplit{false}, "FE FE 94 E0 0F 00 FD"},
        {SetAfGain{0}, "FE FE 94 E0 14 01 00 00 FD"},
        {SetRfGain{128}, "FE FE 94 E0 14 02 01 28 FD"},
        {SetSquelch{255}, "FE FE 94 E0 14 03 02 55 FD"},
        {SetRfPower{9}, "FE FE 94 E0 14 0A 00 09 FD"},
        {SetMicGain{50}, "FE FE 94 E0 14 0B 00 50 FD"},
        {SetCompLevel{199}, "FE FE 94 E0 14 0E 01 99 FD"},
        {SetMonitorLevel{200}, "FE FE 94 E0 14 15 02 00 FD"},
        {SetPreamp{2}, "FE FE 94 E0 16 02 02 FD"},
        {SetAttenuator{true}, "FE FE 94 E0 11 20 FD"},
        {SetAttenuator{false}, "FE FE 94 E0 11 00 FD"},
        {SetAgc{3}, "FE FE 94 E0 16 12 03 FD"},
        {SetTuner{true}, "FE FE 94 E0 1C 01 01 FD"},
        {SetTuner{false}, "FE FE 94 E0 1C 01 00 FD"},
        {SetUsbRxLevel{101}, "FE FE 94 E0 1A 05 00 60 01 01 FD"},
        {SetUsbTxLevel{77}, "FE FE 94 E0 1A 05 00 65 00 77 FD"},
        {SetOtherFrequency{14'076'500}, "FE FE 94 E0 25 01 00 65 07 14 00 FD"},
        {SetOtherMode{ic7300::Mode::usb, false, 2}, "FE FE 94 E0 26 01 01 00 02 FD"},
        {SetOtherMode{ic7300::Mode::lsb, true, 3}, "FE FE 94 E0 26 01 00 01 03 FD"},
        {SetScopeOn{true}, "FE FE 94 E0 27 10 01 FD"},
        {ReadScopeOn{}, "FE FE 94 E0 27 10 FD"},
        {SetKeyerSpeed{84}, "FE FE 94 E0 14 0C 00 84 FD"},
        {SetBreakIn{2}, "FE FE 94 E0 16 47 02 FD"},
        {SendCw{"CQ DE F4ABC"}, "FE FE 94 E0 17 43 51 20 44 45 20 46 34 41 42 43 FD"},
        {SendCw{"^AR"}, "FE FE 94 E0 17 5E 41 52 FD"},
        {StopCw{}, "FE FE 94 E0 17 FF FD"},
    };
    for (const auto& c : cases) {
        const auto frame = civ::build_command_frame(c.command, remembered_filter);
        // An ASSERT, because dereferencing an empty optional on the next line would be undefined.
        ASSERT_TRUE(frame.has_value()) << c.bytes;
        EXPECT_EQ(hex_text(*frame), c.bytes);
    }
    // These two commands put nothing on the line, so a caller has to test the optional before
    // writing.
    EXPECT_FALSE(civ::build_command_frame(Disconnect{}, remembered_filter).has_value());
    EXPECT_FALSE(civ::build_command_frame(SetTransmitLimit{180}, remembered_filter).has_value());
    // What a crashing process writes, prebuilt, is the keyer stopped and receive as the worker writes them.
    EXPECT_EQ(hex_text(civ::kReleaseFrames), hex_text(*civ::build_command_frame(StopCw{}, remembered_filter)) + " " +
                                                 hex_text(*civ::build_command_frame(SetPtt{false}, remembered_filter)));
}

TEST(CivCommands, DataModeOnUsesTheFilterOfTheLastSetMode) {
    LinkFlags flags;
    // Captures flags by reference, so each call builds the frame with the filter remembered at
    // that moment.
    const auto data_on = [&] { return hex_text(*civ::build_command_frame(SetDataMode{true}, flags.remembered_filter)); };
    EXPECT_EQ(data_on(), "FE FE 94 E0 1A 06 01 01 FD");  // nothing remembered yet: filter 1

    // Building a frame changes no flags. The filter is remembered only when the executed command
    // is applied here, so a SetDataMode{true} built before this step would still carry filter 1.
    civ::apply_command_to_flags(SetMode{ic7300::Mode::usb, 2}, flags);
    EXPECT_EQ(data_on(), "FE FE 94 E0 1A 06 01 02 FD");

    civ::apply_command_to_flags(SetFrequency{7'000'000}, flags);  // other commands keep it
    EXPECT_EQ(data_on(), "FE FE 94 E0 1A 06 01 02 FD");
}

// Both flags are set before either is checked, which also shows that SetPtt leaves data_mode
// alone.
TEST(CivCommands, ExecutedCommandsSetTheWorkerFlags) {
    LinkFlags flags;
    civ::apply_command_to_flags(SetDataMode{true}, flags);
    civ::apply_command_to_flags(SetPtt{true}, flags);
    EXPECT_TRUE(flags.data_mode);
    EXPECT_TRUE(flags.transmitting);

    // The flags are known to be true here, so false afterwards comes from these commands and not
    // from the defaults.
    civ::apply_command_to_flags(SetDataMode{false}, flags);
    civ::apply_command_to_flags(SetPtt{false}, flags);
    EXPECT_FALSE(flags.data_mode);
    EXPECT_FALSE(flags.transmitting);
}

}  // namespace
