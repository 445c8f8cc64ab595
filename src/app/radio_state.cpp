/*
 * Keeps the current values and the active VFO's stored copies in step; `active_vfo` must be set
 * before either function runs, since it picks the side used.
 */
#include "app/radio_state.hpp"

void RadioState::load_active_vfo() {
    const bool b = vfo_b_active();
    frequency = b ? frequency_b : frequency_a;
    mode = b ? mode_b : mode_a;
    filter = b ? filter_b : filter_a;
    is_data_mode = b ? is_data_mode_b : is_data_mode_a;
}

void RadioState::set_current_mode(Mode new_mode, std::uint8_t new_filter, bool data) {
    const bool b = vfo_b_active();
    (b ? mode_b : mode_a) = mode = new_mode;
    (b ? filter_b : filter_a) = filter = new_filter;
    (b ? is_data_mode_b : is_data_mode_a) = is_data_mode = data;
}
