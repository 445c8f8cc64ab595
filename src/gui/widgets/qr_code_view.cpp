/*
 * Encodes a text when it differs from the last one, then paints a white square and a black square
 * for each dark module. Layout space is claimed at the end, because draw list calls do not move
 * the cursor.
 */
#include "gui/widgets/qr_code_view.hpp"

#include <imgui.h>

#include <optional>
#include <string>

#include "web/qr_code.hpp"

namespace {

// Readers want four modules of light around the code.
constexpr int kQuietZone = 4;

// The result is kept even when encoding gave no code, so a text that cannot be encoded is not
// tried again each frame. The reference points at the one shared result, which the next different
// text overwrites.
const std::optional<QrCode>& code_of(std::string_view text) {
    static std::string encoded_text;
    static std::optional<QrCode> code;
    if (text != encoded_text) {
        encoded_text = text;
        code = make_qr_code(text);
    }
    return code;
}

}  // namespace

void qr_code_view(std::string_view text, float module) {
    const std::optional<QrCode>& code = code_of(text);
    if (!code) return;
    // The quiet zone counts on both sides: 25 modules at 4 pixels each give (25 + 8) * 4 = 132
    // pixels.
    const float side = static_cast<float>(code->size + 2 * kQuietZone) * module;
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(corner, ImVec2(corner.x + side, corner.y + side), IM_COL32_WHITE);
    for (int y = 0; y < code->size; ++y)
        for (int x = 0; x < code->size; ++x)
            if (code->at(x, y)) {
                const ImVec2 top_left(corner.x + static_cast<float>(x + kQuietZone) * module,
                                      corner.y + static_cast<float>(y + kQuietZone) * module);
                draw->AddRectFilled(top_left, ImVec2(top_left.x + module, top_left.y + module), IM_COL32_BLACK);
            }
    ImGui::Dummy(ImVec2(side, side));
}
