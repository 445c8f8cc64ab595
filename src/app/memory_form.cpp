#include "app/memory_form.hpp"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/radio_app.hpp"
#include "common/utf8.hpp"

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::optional<double> parse_decimal(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The same number times a million, by moving the decimal point six places in the text. A binary
// multiplication would land just below a whole hertz for about one frequency in fifty (4.074958
// MHz would store 4 074 957 Hz), and every edit of such a memory would shift it.
std::string times_million(std::string_view number) {
    const std::size_t exponent_at = std::min(number.find_first_of("eE"), number.size());
    std::string mantissa(number.substr(0, exponent_at));
    std::size_t point = mantissa.find('.');
    if (point == std::string::npos) {
        point = mantissa.size();
        mantissa += '.';
    }
    const std::size_t decimals = mantissa.size() - point - 1;
    if (decimals < 6) mantissa.append(6 - decimals, '0');
    mantissa.erase(point, 1);
    mantissa.insert(point + 6, 1, '.');
    return mantissa + std::string(number.substr(exponent_at));
}

std::uint64_t saturated_hertz(double hz) {
    constexpr double kBeyond = 18'446'744'073'709'551'616.0;  // 2^64
    if (!(hz > 0.0)) return 0;
    if (hz >= kBeyond) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(hz);  // truncation toward zero
}

void clear_entry(MemoryForm& form) {
    form.name.clear();
    form.frequency.clear();
}

}  // namespace

std::optional<std::uint64_t> parse_megahertz(std::string_view typed) {
    std::string text(typed);
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view number = text;
    // A typed number may carry a "+", which the reader below does not take.
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('-')) return std::nullopt;
    }
    const auto megahertz = parse_decimal(number);
    if (!megahertz) return std::nullopt;
    // Too large to scale exactly: the product says how it saturates.
    return saturated_hertz(parse_decimal(times_million(number)).value_or(*megahertz * 1e6));
}

std::string form_megahertz(std::uint64_t hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64 ".%06" PRIu64, hz / 1'000'000, hz % 1'000'000);
    return text;
}

bool is_blank(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = decode_utf8(text, pos);
        if (!c || !is_white_space(*c)) return false;
    }
    return true;
}

std::string short_mode_name(Mode mode) {
    std::string name = StationDb::mode_text(mode);
    std::transform(name.begin() + 1, name.end(), name.begin() + 1,
                   [](char c) { return static_cast<char>(c - 'A' + 'a'); });
    return name;
}

bool memory_form_valid(const MemoryForm& form) {
    return parse_megahertz(form.frequency) && !is_blank(form.category) && !is_blank(form.name);
}

void save_memory_form(RadioApp& app) {
    MemoryForm& form = app.memory_form;
    if (!memory_form_valid(form)) return;
    const std::uint64_t hz = *parse_megahertz(form.frequency);
    const Status stored = form.editing_id ? StationDb::update_memory(*form.editing_id, form.category, form.name, hz,
                                                                     form.mode, form.is_data, form.filter, form.preamp)
                                          : StationDb::insert_memory(form.category, form.name, hz, form.mode,
                                                                     form.is_data, form.filter, form.preamp);
    // Nothing was stored (another program holding memories.db, a full disk): the form keeps what
    // the operator typed for another try, and the status bar says why.
    if (!stored) {
        app.status_text = "Erreur : mémoire non enregistrée (" + stored.error() + ")";
        return;
    }
    form.editing_id.reset();
    app.reload_memories();
    clear_entry(form);
}

void capture_radio_state(RadioApp& app) {
    const RadioState& s = app.state;
    MemoryForm& form = app.memory_form;
    form.frequency = form_megahertz(s.frequency);
    form.mode = s.mode;
    form.is_data = s.is_data_mode;
    form.filter = s.filter;
    form.preamp = s.preamp;
}

void cancel_memory_edit(MemoryForm& form) {
    form.editing_id.reset();
    clear_entry(form);
}

void edit_memory(MemoryForm& form, const MemoryRecord& memory) {
    form.editing_id = memory.id;
    form.category = memory.category;
    form.name = memory.name;
    form.frequency = form_megahertz(memory.frequency);
    form.mode = memory.mode;
    form.is_data = memory.is_data;
    form.filter = memory.filter;
    form.preamp = memory.preamp;
}

void remove_memory(RadioApp& app, std::int32_t id) {
    (void)StationDb::delete_memory(id);
    app.reload_memories();
}
