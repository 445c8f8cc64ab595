#pragma once
// What a page can ask of the radio: the front panel's controls, push-to-talk with its heartbeat,
// and whether it wants the scope's sweeps.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "common/ic7300.hpp"

namespace page {

struct Tune { std::int64_t hz; bool operator==(const Tune&) const = default; };
// `steps` steps of `step` hertz onto the step's grid, as the wheel does; `step` becomes the tuning step.
struct TuneSteps { std::uint64_t step; std::int64_t steps; bool operator==(const TuneSteps&) const = default; };
struct SelectVfo { bool vfo_b; bool operator==(const SelectVfo&) const = default; };
struct SwapVfo { bool operator==(const SwapVfo&) const = default; };
struct EqualizeVfo { bool operator==(const EqualizeVfo&) const = default; };
struct Split { bool on; bool operator==(const Split&) const = default; };
struct SelectMode { ic7300::Mode mode; bool operator==(const SelectMode&) const = default; };
struct DataMode { bool on; bool operator==(const DataMode&) const = default; };
struct Filter { std::uint8_t filter; bool operator==(const Filter&) const = default; };
struct Preamp { std::uint8_t preamp; bool operator==(const Preamp&) const = default; };
struct Agc { std::uint8_t agc; bool operator==(const Agc&) const = default; };
struct Attenuator { bool on; bool operator==(const Attenuator&) const = default; };
struct Ptt { bool on; bool operator==(const Ptt&) const = default; };
struct Heartbeat { bool operator==(const Heartbeat&) const = default; };
struct Scope { bool on; bool operator==(const Scope&) const = default; };

using Action = std::variant<Tune, TuneSteps, SelectVfo, SwapVfo, EqualizeVfo, Split, SelectMode, DataMode, Filter,
                            Preamp, Agc, Attenuator, Ptt, Heartbeat, Scope>;

}  // namespace page
