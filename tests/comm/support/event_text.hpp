/*
 * Turns a link event into one line of text: a fixed word for its kind, then its values in a fixed
 * order. std::visit picks the overload for the kind held, and two small lambdas format the numbers
 * and the switches for all of them. Every kind needs an overload, so a new one in LinkEvent
 * without a line here does not compile. Tests compare these strings, so changing a word or a space
 * changes what they must expect.
 */
#pragma once
// A readable form of a LinkEvent, so expectations can be written as text and failures read well.
#include <string>
#include <variant>

#include "comm/link_messages.hpp"

inline std::string event_text(const LinkEvent& event) {
    // Widening first gives to_string one exact type, and a byte-sized 7 prints as "7" and not as a
    // character.
    const auto n = [](auto value) { return std::to_string(static_cast<unsigned long long>(value)); };
    const auto flag = [](bool on) { return std::string(on ? "on" : "off"); };
    // A class inside a function cannot use that function's local variables, so both lambdas are
    // carried along as members.
    struct Describe {
        decltype(n) num;
        decltype(flag) onoff;
        std::string operator()(const FrequencyRead& e) const { return "Frequency " + num(e.hz); }
        // Mode 1 with filter 2 and data off reads "Mode 1 filter 2 data off".
        std::string operator()(const ModeRead& e) const {
            return "Mode " + num(e.mode) + " filter " + num(e.filter) + " data " + onoff(e.data);
        }
        // Starts from a std::string because two plain character arrays cannot be added.
        std::string operator()(const VfoRead& e) const { return std::string("Vfo ") + (e.vfo_b ? "B" : "A"); }
        std::string operator()(const SplitRead& e) const { return "Split " + onoff(e.on); }
        std::string operator()(const MeterRead& e) const { return "Meter " + num(e.meter) + " " + num(e.value); }
        std::string operator()(const TxRead& e) const { return "Tx " + onoff(e.on); }
        std::string operator()(const AfGainRead& e) const { return "AfGain " + num(e.level); }
        std::string operator()(const RfGainRead& e) const { return "RfGain " + num(e.level); }
        std::string operator()(const SquelchRead& e) const { return "Squelch " + num(e.level); }
        std::string operator()(const RfPowerRead& e) const { return "RfPower " + num(e.level); }
        std::string operator()(const MicGainRead& e) const { return "MicGain " + num(e.level); }
        std::string operator()(const CompLevelRead& e) const { return "CompLevel " + num(e.level); }
        std::string operator()(const MonitorLevelRead& e) const { return "MonitorLevel " + num(e.level); }
        std::string operator()(const PreampRead& e) const { return "Preamp " + num(e.value); }
        std::string operator()(const AttenuatorRead& e) const { return "Attenuator " + onoff(e.on); }
        std::string operator()(const AgcRead& e) const { return "Agc " + num(e.value); }
        std::string operator()(const TunerRead& e) const { return "Tuner " + onoff(e.on); }
        std::string operator()(const UsbRxLevelRead& e) const { return "UsbRxLevel " + num(e.level); }
        std::string operator()(const UsbTxLevelRead& e) const { return "UsbTxLevel " + num(e.level); }
        std::string operator()(const OtherFrequencyRead& e) const { return "OtherFrequency " + num(e.hz); }
        // Same layout as ModeRead; only the first word tells the two apart.
        std::string operator()(const OtherModeRead& e) const {
            return "OtherMode " + num(e.mode) + " filter " + num(e.filter) + " data " + onoff(e.data);
        }
        std::string operator()(const OtherVfoRefused&) const { return "OtherVfoRefused"; }
        // Shows the edges and the range mark but not the points, so two sweeps that differ only in
        // their points read the same.
        std::string operator()(const ScopeSweep& e) const {
            return "Scope " + num(e.low_hz) + "-" + num(e.high_hz) + (e.out_of_range ? " out of range" : "");
        }
        std::string operator()(const ScopeOnRead& e) const { return "ScopeOn " + onoff(e.on); }
        std::string operator()(const KeyerSpeedRead& e) const { return "KeyerSpeed " + num(e.level); }
        std::string operator()(const BreakInRead& e) const { return "BreakIn " + num(e.value); }
        std::string operator()(const CwRefused&) const { return "CwRefused"; }
        std::string operator()(const TransmitTimedOut& e) const { return "TransmitTimedOut " + num(e.limit_seconds); }
        std::string operator()(const LinkLost& e) const { return "LinkLost " + e.text; }
    };
    // The braces fill the members in the order of their declaration: numbers first, switches
    // second.
    return std::visit(Describe{n, flag}, event);
}
