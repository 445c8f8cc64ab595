/*
 * Lays out the band buttons in two titled groups, both cut by position from the one table kBands.
 * A click goes through tune_to with the band's own frequency and mode. No selection is stored
 * here: the lit button follows from app.state.frequency alone.
 */
#include <imgui.h>

#include <algorithm>
#include <span>

#include "app/band_plan.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "gui/panels/station_pages.hpp"
#include "gui/widgets/console_button.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/section_title.hpp"

namespace {

constexpr float kSpacing = 6.0f;
constexpr float kHeight = 22.0f;

// Splits 0xRRGGBB into its channels: 0x2196F3 gives 33, 150, 243. The top channel is not masked,
// so the value must fit in 24 bits.
ImU32 opaque(std::uint32_t rgb) { return IM_COL32(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255); }

// One row of buttons, each lit by the frequency as it stands when the button is drawn, so the
// buttons after a click already show the new band.
void band_row(RadioApp& app, std::span<const Band> bands, float width) {
    bool first = true;
    for (const Band& band : bands) {
        if (!first) ImGui::SameLine(0.0f, kSpacing);
        first = false;
        if (console_button(band.name, in_band(band, app.state.frequency), opaque(band.colour), width, kHeight))
            tune_to(app, band.tune_to, band.mode);
    }
}

}  // namespace

void draw_band_page(RadioApp& app) {
    const float w = ImGui::GetContentRegionAvail().x;
    const std::span<const Band> bands(kBands);
    // Five buttons and four gaps must fit in w: at 324 each is 59 wide, and 5 * 59 + 4 * 6 = 319.
    // The floor of 10 keeps the width positive in a very narrow column.
    const float amateur = std::max((w - 24.0f) / 5.0f - 1.0f, 10.0f);

    section_title("Radioamateurs", IM_COL32(100, 200, 255, 255));
    vertical_space(4.0f);
    band_row(app, bands.subspan(0, 5), amateur);
    vertical_space(kSpacing);
    band_row(app, bands.subspan(5, 5), amateur);

    vertical_space(10.0f);
    horizontal_rule(6.0f);
    vertical_space(6.0f);

    section_title("Cibi (11m) & Pirate", IM_COL32(255, 200, 100, 255));
    vertical_space(4.0f);
    // The offsets rely on the order of kBands: entries 0 to 9 fill the rows above, 10 to 14 these
    // two, so the table needs at least 15.
    band_row(app, bands.subspan(10, 3), std::max((w - 12.0f) / 3.0f - 1.5f, 10.0f));
    vertical_space(kSpacing);
    band_row(app, bands.subspan(13, 2), std::max((w - 6.0f) * 0.5f - 1.5f, 10.0f));
}
