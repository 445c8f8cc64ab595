// What a page may send, what it is sent, and what changes reach it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "web/page_outbox.hpp"
#include "web/web_protocol.hpp"

namespace {

using nlohmann::json;
using ic7300::Mode;

// One row of the table: the text as a page would send it and what decoding it must give, with
// nullopt standing for a refusal.
struct PageMessageCase {
    const char* text;
    std::optional<page::Action> expected;
};

// Bounds are shown from both sides: filter 3 is read and 4 refused, preamp 0 is read and 3
// refused, agc 1 is read and 0 refused. Types are strict too: a frequency in quotes, one with a
// fraction, or a 1 in place of true is refused rather than converted.
TEST(WebProtocol, PageMessagesAreReadOrRefused) {
    // 18446744073709551615 is the largest unsigned 64-bit number; converted unchecked to a signed
    // one it would turn into -1, so it has to be refused as out of range.
    const std::vector<PageMessageCase> cases = {
        {R"({"type":"tune","hz":7074000})", page::Tune{7'074'000}},
        {R"({"type":"tune","hz":-5})", std::nullopt},
        {R"({"type":"tune","hz":"7074000"})", std::nullopt},
        {R"({"type":"tune","hz":7074000.5})", std::nullopt},
        {R"({"type":"tune","hz":18446744073709551615})", std::nullopt},
        {R"({"type":"tuneSteps","step":1000,"steps":-2})", page::TuneSteps{1000, -2}},
        {R"({"type":"tuneSteps","step":0,"steps":1})", std::nullopt},
        {R"({"type":"tuneSteps","step":1000,"steps":100000})", std::nullopt},
        {R"({"type":"vfo","vfo":"B"})", page::SelectVfo{true}},
        {R"({"type":"vfo","vfo":"C"})", std::nullopt},
        {R"({"type":"swap"})", page::SwapVfo{}},
        {R"({"type":"equalize"})", page::EqualizeVfo{}},
        {R"({"type":"split","on":true})", page::Split{true}},
        {R"({"type":"split","on":1})", std::nullopt},
        {R"({"type":"mode","mode":"CW-R"})", page::SelectMode{Mode::cw_r}},
        {R"({"type":"mode","mode":"SAM"})", std::nullopt},
        {R"({"type":"data","on":false})", page::DataMode{false}},
        {R"({"type":"filter","filter":3})", page::Filter{3}},
        {R"({"type":"filter","filter":4})", std::nullopt},
        {R"({"type":"preamp","preamp":0})", page::Preamp{0}},
        {R"({"type":"preamp","preamp":3})", std::nullopt},
        {R"({"type":"agc","agc":1})", page::Agc{1}},
        {R"({"type":"agc","agc":0})", std::nullopt},
        {R"({"type":"attenuator","on":true})", page::Attenuator{true}},
        {R"({"type":"ptt","on":true})", page::Ptt{true}},
        {R"({"type":"ptt"})", std::nullopt},
        {R"({"type":"heartbeat"})", page::Heartbeat{}},
        {R"({"type":"scope","on":true})", page::Scope{true}},
        {R"({"type":"reboot"})", std::nullopt},
        {R"({"hz":7074000})", std::nullopt},
        {R"(["tune",7074000])", std::nullopt},
        {R"({"type":"tune","hz":7074000)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // All rows share one expectation, so the trace is what names the failing message.
        SCOPED_TRACE(c.text);
        const auto decoded = web::decode_page_message(c.text);
        // Whole optionals are compared: a refusal, another kind of action or a wrong value inside
        // the right kind all fail the row.
        EXPECT_EQ(decoded, c.expected);
    }
}

TEST(WebProtocol, AMessageOverTheLimitIsNotRead) {
    std::string padded = R"({"type":"heartbeat","pad":")";
    // The padding alone is as long as the limit, so the 29 characters around it put the message
    // over, whatever the limit's value is.
    padded += std::string(web::kMaxPageMessage, 'x') + "\"}";
    EXPECT_FALSE(web::decode_page_message(padded));
}

TEST(WebProtocol, StateMessagesCarryEachKindOfValue) {
    // One value of each kind: a boolean, an integer, text, and an empty WebValue, which has to
    // arrive as null. The status adds accents and quotes, which must survive the escaping.
    const WebValues values = {{"connected", true}, {"frequency", std::int64_t{7'074'000}}, {"mode", std::string("USB")},
                              {"countdown", WebValue{}}, {"status", std::string("Émission coupée : \"x\"")}};
    // Kept const on purpose: on a non-const json, operator[] inserts a null for a missing key, and
    // the countdown check below would pass even with the key left out.
    const json message = json::parse(web::encode_state(values));
    EXPECT_EQ(message["type"], "state");
    EXPECT_EQ(message["values"]["connected"], true);
    EXPECT_EQ(message["values"]["frequency"], 7'074'000);
    EXPECT_EQ(message["values"]["mode"], "USB");
    EXPECT_TRUE(message["values"]["countdown"].is_null());
    EXPECT_EQ(message["values"]["status"], "Émission coupée : \"x\"");
}

TEST(WebProtocol, ASweepIsTenBytesOfHeaderThenItsPoints) {
    const std::vector<std::uint8_t> points = {0, 80, 160};
    const auto frame = web::encode_sweep(-2'500, 7'100'000, false, points);
    // After the 1 and the flag come the two edges as signed 32-bit numbers, lowest byte first:
    // -2500 is 0xfffff63c, sent as 3c f6 ff ff, and 7100000 is 0x006c5660, sent as 60 56 6c 00.
    // The points follow unchanged.
    const std::vector<std::uint8_t> expected = {1, 0, 0x3c, 0xf6, 0xff, 0xff, 0x60, 0x56, 0x6c, 0x00, 0, 80, 160};
    EXPECT_EQ(frame, expected);
    // With the flag true the points are left out though three are passed in: the frame is its
    // header alone, and its second byte is 1.
    const auto empty = web::encode_sweep(7'000'000, 7'100'000, true, points);
    EXPECT_EQ(empty.size(), 10u);
    EXPECT_EQ(empty[1], 1);
}

TEST(WebValues, OnlyNewAndChangedValuesAreSent) {
    const WebValues sent = {{"frequency", std::int64_t{7'074'000}}, {"mode", std::string("USB")}, {"countdown", WebValue{}}};
    const WebValues now = {{"frequency", std::int64_t{7'075'000}}, {"mode", std::string("USB")},
                           {"countdown", std::int64_t{25}}, {"split", false}};
    // The unchanged mode is absent; countdown counts as changed when it goes from empty to 25, and
    // split because it was not there before.
    const WebValues expected = {{"frequency", std::int64_t{7'075'000}}, {"countdown", std::int64_t{25}}, {"split", false}};
    EXPECT_EQ(changed_values(sent, now), expected);
    EXPECT_TRUE(changed_values(now, now).empty());
}

// A page that does not keep up is sent the latest of everything, never a backlog.
TEST(PageOutbox, WhatWaitsIsMergedNotQueued) {
    PageOutbox outbox;
    outbox.post_update({{"frequency", std::int64_t{1}}, {"mode", std::string("USB")}}, std::vector<std::uint8_t>{1, 0});
    // No values here, so those waiting stay, while this sweep replaces the one before it.
    outbox.post_update({}, std::vector<std::uint8_t>{1, 1});
    outbox.post_update({{"frequency", std::int64_t{2}}}, std::nullopt);  // the sweep waiting stays
    // Six notices for four places: the oldest, 0 and 1, are dropped and the others keep their
    // order.
    for (int i = 0; i < 6; ++i) outbox.post_notice(std::to_string(i));

    PageOutbox::Batch batch = outbox.take(std::chrono::milliseconds(0));
    // Merged by name: the frequency of the last post wins, and the mode survives from the first.
    const WebValues expected = {{"frequency", std::int64_t{2}}, {"mode", std::string("USB")}};
    EXPECT_EQ(batch.values, expected);
    EXPECT_EQ(batch.sweep, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(batch.notices, (std::vector<std::string>{"2", "3", "4", "5"}));
    EXPECT_FALSE(batch.closed);

    // The first take emptied the outbox, so with a zero wait this one returns with nothing.
    batch = outbox.take(std::chrono::milliseconds(0));
    EXPECT_TRUE(batch.values.empty());
    EXPECT_FALSE(batch.sweep);
    outbox.close();
    EXPECT_TRUE(outbox.take(std::chrono::seconds(5)).closed);
    // Taken twice because closing is a lasting state, not something the first take uses up.
    EXPECT_TRUE(outbox.take(std::chrono::seconds(5)).closed);
}

}  // namespace
