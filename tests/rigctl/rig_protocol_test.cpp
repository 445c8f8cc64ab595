// The rig-control protocol, one line at a time: what each line asks, and how answers are written.
#include <gtest/gtest.h>

#include "rigctl/rig_protocol.hpp"
#include "common/ic7300.hpp"
#include "rigctl/rig_radio.hpp"

namespace {

using namespace rig;

// What a line produces, as one text: an immediate reply, "?" and the rendering of `answer` for a
// line that goes to the radio, or "" for silence.
std::string outcome_text(std::string_view line, const Answer& answer = {}) {
    // A line that yields neither a Reply nor a Forward falls through both branches and leaves the
    // text empty, as blank lines and comments do.
    const LineOutcome outcome = handle_line(line);
    std::string text;
    if (const auto* reply = std::get_if<Reply>(&outcome)) {
        text = reply->text;
        if (reply->close) text += "<close>";
    } else if (const auto* forward = std::get_if<Forward>(&outcome)) {
        text = "?";
        // The form was chosen while the line was read, so the same answer comes out plain or
        // extended according to the line alone.
        text += render(forward->form, answer);
    }
    return text;
}

// Plain answers give bare values, or RPRT with a code when there are none. A leading + adds the
// command's long name, a label before each value and a closing RPRT; a leading ; does the same but
// joins the parts with semicolons instead of line ends.
TEST(RigProtocol, LinesAreAnsweredInThePlainOrTheExtendedForm) {
    const Answer frequency{Status::ok, {"7074000"}};
    const Answer mode{Status::ok, {"USB", "2400"}};
    const Answer done{};
    // A refusal by the radio, written as RPRT -9. It carries no values, so even the extended form
    // has only the command and the code.
    const Answer refused{Status::rejected, {}};
    // An `expected` that starts with ? means the line went to the radio, and only then does
    // `answer` matter. Refusals decided here carry three codes: -1 for a known command with wrong
    // arguments, -4 for a command that is not offered, -8 for bytes that are not plain text.
    const struct {
        std::string line;
        Answer answer;
        std::string expected;
    } cases[] = {
        {"f", frequency, "?7074000\n"},
        {"\\get_freq\r", frequency, "?7074000\n"},
        {"+f", frequency, "?get_freq:\nFrequency: 7074000\nRPRT 0\n"},
        {"m", mode, "?USB\n2400\n"},
        {";\\get_mode", mode, "?get_mode:;Mode: USB;Passband: 2400;RPRT 0;\n"},
        {"F 7074000.000000", done, "?RPRT 0\n"},
        {"+F 7074000", done, "?set_freq: 7074000\nRPRT 0\n"},
        {"T 1", refused, "?RPRT -9\n"},
        {"+T 1", refused, "?set_ptt: 1\nRPRT -9\n"},
        {"x", mode, "?USB\n2400\n"},
        {"+x", mode, "?get_split_mode:\nTX Mode: USB\nTX Passband: 2400\nRPRT 0\n"},
        {"X USB 2400", done, "?RPRT 0\n"},
        {"+X PKTUSB 3000", done, "?set_split_mode: PKTUSB 3000\nRPRT 0\n"},
        {"\\chk_vfo", {}, "0\n"},
        {"\\get_powerstat", {}, "1\n"},
        {"\\get_lock_mode", {}, "0\nRPRT 0\n"},
        {"b CQ TEST", done, "?RPRT 0\n"},
        {"+b CQ  TEST", done, "?send_morse: CQ TEST\nRPRT 0\n"},
        {"b CQ TEST", refused, "?RPRT -9\n"},
        {"+\\stop_morse", done, "?stop_morse:\nRPRT 0\n"},
        {"\\wait_morse", done, "?RPRT 0\n"},
        {"l KEYSPD", {Status::ok, {"20"}}, "?20\n"},
        {"+l KEYSPD", {Status::ok, {"20"}}, "?get_level: KEYSPD\nLevel Value: 20\nRPRT 0\n"},
        {"L KEYSPD 25", done, "?RPRT 0\n"},
        {"q", {}, "RPRT 0\n<close>"},
        {"", {}, ""},
        {"# a comment", {}, ""},
        // Refused before the radio is asked.
        {"F", {}, "RPRT -1\n"},
        {"F -7074000", {}, "RPRT -1\n"},
        {"F nan", {}, "RPRT -1\n"},
        {"F 7074000 7075000", {}, "RPRT -1\n"},
        {"+F", {}, "set_freq:\nRPRT -1\n"},
        {"M RTTY 0", {}, "RPRT -1\n"},
        {"X", {}, "RPRT -1\n"},
        {"X RTTY 2400", {}, "RPRT -1\n"},
        {"V VFOC", {}, "RPRT -1\n"},
        {"T 4", {}, "RPRT -1\n"},
        {"l VOXGAIN", {}, "RPRT -1\n"},
        {"L STRENGTH 0.5", {}, "RPRT -1\n"},
        {"L AF 1.5", {}, "RPRT -1\n"},
        {"b", {}, "RPRT -1\n"},
        {"+\\send_morse", {}, "send_morse:\nRPRT -1\n"},
        {"\\stop_morse now", {}, "RPRT -1\n"},
        {"\\wait_morse 10", {}, "RPRT -1\n"},
        // The keyer's speed is in whole WPM, from 1 to 99: not the 0-1 of the other levels.
        {"L KEYSPD 0", {}, "RPRT -1\n"},
        {"L KEYSPD 0.5", {}, "RPRT -1\n"},
        {"L KEYSPD 120", {}, "RPRT -1\n"},
        {"L KEYSPD", {}, "RPRT -1\n"},
        {"j", {}, "RPRT -4\n"},
        {"\\set_xit 10", {}, "RPRT -4\n"},
        {"ff", {}, "RPRT -4\n"},
        {std::string("f\x01\xfe", 3), {}, "RPRT -8\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome_text(c.line, c.answer), c.expected) << c.line;
}

// Gives the query a line is turned into. A line that is not forwarded marks the test failed and
// yields a default Query; std::get in the caller then throws if it holds another alternative,
// instead of reading a wrong value.
Query query_of(std::string_view line) {
    const LineOutcome outcome = handle_line(line);
    EXPECT_TRUE(std::holds_alternative<Forward>(outcome)) << line;
    return std::get_if<Forward>(&outcome) ? std::get<Forward>(outcome).query : Query{};
}

TEST(RigProtocol, ArgumentsBecomeTheProgramsValues) {
    // Rounded to the nearest hertz, not cut: 7074000.6 becomes 7,074,001.
    EXPECT_EQ(std::get<SetFrequency>(query_of("F 7074000.6")).hz, 7'074'001);
    // The exponent form is accepted, and the result does not fit in 32 bits, so `hz` must stay a
    // wider type.
    EXPECT_EQ(std::get<SetFrequency>(query_of("F 1e12")).hz, 1'000'000'000'000);

    const auto data_usb = std::get<SetMode>(query_of("M PKTUSB 0"));
    EXPECT_EQ(data_usb.mode, ic7300::Mode::usb);
    EXPECT_TRUE(data_usb.data);
    // A passband of 0 is passed on as 0. It must stay distinct from -1, which stands for a
    // passband left out, as in "M CW" below.
    EXPECT_EQ(data_usb.passband, 0);
    // FM-D is a second way to write a data mode: the suffix sets `data`, just as the PKT prefix
    // does.
    const auto data_fm = std::get<SetMode>(query_of("M FM-D 10000"));
    EXPECT_EQ(data_fm.mode, ic7300::Mode::fm);
    EXPECT_TRUE(data_fm.data);
    EXPECT_EQ(std::get<SetMode>(query_of("M CW")).passband, -1);

    const auto split_mode = std::get<SetSplitMode>(query_of("X PKTUSB 2400"));
    EXPECT_EQ(split_mode.mode, ic7300::Mode::usb);
    EXPECT_TRUE(split_mode.data);
    EXPECT_EQ(split_mode.passband, 2400);
    EXPECT_EQ(std::get<SetSplitMode>(query_of("X CW")).passband, -1);

    const auto split = std::get<SetSplit>(query_of("S 1 VFOB"));
    EXPECT_TRUE(split.on);
    EXPECT_EQ(split.tx_vfo, Vfo::b);
    // PTT values above 1 still mean transmit; 3 is accepted here, while 4 is refused in the table
    // of the test above.
    EXPECT_TRUE(std::get<SetPtt>(query_of("T 3")).on);
    EXPECT_EQ(std::get<SetLevel>(query_of("L RFPOWER 0.500000")).value, 0.5);
    EXPECT_EQ(std::get<GetLevel>(query_of("l STRENGTH")).level, Level::strength);

    EXPECT_EQ(std::get<GetLevel>(query_of("l KEYSPD")).level, Level::keyer_speed);
    // The keyer speed keeps the number as written, 25.4 included, so any rounding to whole WPM is
    // left to a later stage. 1 and 99 are the ends of the range, and both belong to it.
    const struct {
        std::string line;
        double wpm;
    } speeds[] = {{"L KEYSPD 25", 25.0}, {"L KEYSPD 1", 1.0}, {"L KEYSPD 99", 99.0}, {"L KEYSPD 25.4", 25.4}};
    for (const auto& c : speeds) {
        const auto set = std::get<SetLevel>(query_of(c.line));
        EXPECT_EQ(set.level, Level::keyer_speed) << c.line;
        EXPECT_EQ(set.value, c.wpm) << c.line;
    }

    // The text is the rest of the line, its words one space apart and its case kept: the keyer
    // upper-cases it later.
    const struct {
        std::string line;
        std::string text;
    } morse[] = {
        {"b CQ TEST", "CQ TEST"},
        {"\\send_morse  cq  de f4abc", "cq de f4abc"},
        {"b\tCQ\t\tDE F4ABC K \r", "CQ DE F4ABC K"},
        {"b 5NN #1", "5NN #1"},
        {"b ^SK", "^SK"},
    };
    for (const auto& c : morse) EXPECT_EQ(std::get<SendMorse>(query_of(c.line)).text, c.text) << c.line;
    // Neither command takes an argument, so the type is all there is to check; with a word after
    // them they are refused, as the first table shows.
    EXPECT_TRUE(std::holds_alternative<StopMorse>(query_of("\\stop_morse")));
    EXPECT_TRUE(std::holds_alternative<WaitMorse>(query_of("\\wait_morse")));
}

// The nearest width wins, even when the request lies outside all three. CW has 1200, 500 and 250
// Hz: for 300 the distances are 900, 200 and 50, so filter 3 is chosen. AM at 100,000 gets its
// widest, filter 1.
TEST(RigRadio, PassbandsPickTheNearestOfTheThreeFilters) {
    using ic7300::Mode;
    const struct {
        Mode mode;
        std::int64_t passband;
        std::uint8_t filter;
    } cases[] = {{Mode::usb, 3000, 1}, {Mode::usb, 2400, 2}, {Mode::usb, 500, 3}, {Mode::cw, 500, 2},
                 {Mode::cw, 300, 3},   {Mode::am, 100'000, 1}, {Mode::fm, 8000, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(filter_for_passband(c.mode, c.passband), c.filter) << int(ic7300::code_of(c.mode)) << " " << c.passband;
        // The filter chosen must be one that really has a width in that mode.
        EXPECT_GT(ic7300::passband_hz(c.mode, c.filter), 0);
    }
    // Filters are numbered from 1 to 3; an unknown number gives 0, which therefore cannot be taken
    // for a width.
    EXPECT_EQ(ic7300::passband_hz(Mode::usb, 7), 0);
    EXPECT_EQ(mode_token(Mode::usb, true), "PKTUSB");
    EXPECT_EQ(mode_token(Mode::cw, true), "CW");  // CW has no data form of its own
}

// The description a client reads once and parses by position: ranges, modes, steps, filters,
// levels. A line out of place, or a mode or level bit changed, misleads every client.
TEST(RigRadio, TheDescriptionIsTheOneClientsParse) {
    // Compared as one exact text, so even the trailing spaces in "1 2 " and "20 " count. The mode
    // masks must agree: 0x1c2f, used for reception and the steps, is the union of the two transmit
    // masks 0x1c2e and 0x1, and also of the masks in the filter list. A mode added in one place
    // must be added in the others. Rows of zeros end the lists; without them a client would read
    // on into the next section.
    EXPECT_EQ(radio_description(),
              "1\n2\n0\n"
              "30000.000000 74800000.000000 0x1c2f -1 -1 0x3 0x1\n"
              "0 0 0 0 0 0 0\n"
              "30000.000000 74800000.000000 0x1c2e 5000 100000 0x3 0x1\n"
              "30000.000000 74800000.000000 0x1 1000 25000 0x3 0x1\n"
              "0 0 0 0 0 0 0\n"
              "0x1c2f 1\n0x1c2f 10\n0x1c2f 100\n0x1c2f 1000\n0x1c2f 10000\n0x1c2f 100000\n0x1c2f 1000000\n"
              "0 0\n"
              "0xc 3000\n0xc 2400\n0xc 1800\n"
              "0x2 1200\n0x2 500\n0x2 250\n"
              "0x1 9000\n0x1 6000\n0x1 3000\n"
              "0x20 15000\n0x20 10000\n0x20 7000\n"
              "0xc00 3000\n0xc00 2400\n0xc00 1800\n"
              "0x1000 15000\n0x1000 10000\n0x1000 7000\n"
              "0 0\n"
              "0\n0\n0\n0\n"
              "1 2 \n20 \n"
              "0x0\n0x0\n0x2070017038\n0x2000017038\n0x0\n0x0\n"
              "vfo_ops=0x0\nptt_type=0x1\ntargetable_vfo=0x0\nhas_set_vfo=1\nhas_get_vfo=1\nhas_set_freq=1\n"
              "has_get_freq=1\nhas_set_conf=0\nhas_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\ntimeout=0\n"
              "rigctld_version=Orvane Kestrin\ndone\n");
}

}  // namespace
