#pragma once
// The memory form: what its fields hold, and what its controls do. Every change to the table is
// followed by a reload, so the list always shows the table as it really is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ic7300.hpp"

class RadioApp;
struct MemoryRecord;

struct MemoryForm {
    std::string category = "📻 RADIODIFFUSION (SWL)";
    std::string name;
    std::string frequency;  // megahertz, as typed
    ic7300::Mode mode = ic7300::Mode::am;
    bool is_data = false;
    std::uint8_t filter = 1;
    std::uint8_t preamp = 0;
    // The memory being edited; nothing while adding a new one.
    std::optional<std::int32_t> editing_id;
};

// Hertz of a frequency typed in megahertz, "," standing for ".". Nothing unless the whole text is
// a finite decimal number: no space before or after it. Negative values give 0; values beyond
// the unsigned range give the largest value, which storage then refuses.
std::optional<std::uint64_t> parse_megahertz(std::string_view text);
// Megahertz with six decimals, as the form's frequency field shows them: 7.100000.
std::string form_megahertz(std::uint64_t hz);
// True when the text holds nothing but white space (Unicode's White_Space characters).
bool is_blank(std::string_view text);
// "Lsb", "Usb", "Am", "Cw", "Fm": the mode as the closed mode choice shows it.
std::string short_mode_name(ic7300::Mode mode);

// The frequency parses, and neither category nor name is blank.
bool memory_form_valid(const MemoryForm& form);

// Stores the form's memory: an update of the memory being edited (which ends the editing), or a
// new memory. Then reloads the list and empties name and frequency; category, mode, data mode,
// filter and preamp stay for the next memory. Does nothing while the form is invalid. When the
// table refuses the memory, the form stays as it is and the status text gives the reason.
void save_memory_form(RadioApp& app);
// Frequency, mode, data mode, filter and preamp of the radio into the form.
void capture_radio_state(RadioApp& app);
// Back to adding, with name and frequency emptied.
void cancel_memory_edit(MemoryForm& form);
// Starts editing a memory: its values fill the form.
void edit_memory(MemoryForm& form, const MemoryRecord& memory);
// Deletes without asking and reloads; an emptied table comes back with the default memories.
void remove_memory(RadioApp& app, std::int32_t id);
