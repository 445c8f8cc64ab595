/*
 * Lays out the keyer's controls from top to bottom and turns clicks, Enter and keys into calls on
 * the app, which holds the speed, memories and queue progress. The sole state kept apart is the
 * typed line, owned by the caller. Text and memories go out through send calls that may return a
 * refusal, whose wording then lands in the app's status text. The notice row asks the same
 * question ahead of time, so the operator sees the obstacle before typing.
 */
#include "gui/windows/cw_keyer_window.hpp"

#include <imgui.h>

#include <chrono>

#include "app/cw_keying.hpp"
#include "app/radio_app.hpp"
#include "comm/cw_text.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/toolkit_versions.hpp"
#include "gui/widgets/text.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

const ImU32 kNotice = IM_COL32(255, 167, 38, 255);
const ImU32 kReady = IM_COL32(0, 230, 118, 255);
const ImU32 kRefused = IM_COL32(229, 57, 53, 255);
const ImU32 kSent = IM_COL32(120, 120, 120, 255);
const ImU32 kLeft = IM_COL32(255, 235, 59, 255);
const ImU32 kOn = IM_COL32(0, 150, 136, 255);
const ImU32 kStop = IM_COL32(183, 28, 28, 255);

const char* const kBreakInNames[] = {"OFF", "SEMI", "FULL"};

// Last in the window, so that the controls above never move when it changes: whether text would
// be sent now, and if not why, with the one click that mends the radio's side of it.
void notice_row(RadioApp& app) {
    const auto blocked = cw_blocked(app, kOperatorAtWindow);
    if (!blocked) {
        coloured_text("Prêt : le texte part au transceiver dès Entrée", kReady);
        return;
    }
    // Position 0 wraps the refusal at the window's right edge instead of letting it run out of
    // view.
    ImGui::PushTextWrapPos(0.0f);
    coloured_text(cw_refusal_text(*blocked), kNotice);
    ImGui::PopTextWrapPos();
    // The button is drawn only for these two refusals, as the test before && must hold first; the
    // others show their text alone.
    if ((*blocked == CwRefusal::not_cw_mode || *blocked == CwRefusal::break_in_off) &&
        text_button("Passer en CW (break-in SEMI)"))
        switch_to_cw(app);
}

void speed_row(RadioApp& app) {
    // The slider edits this copy. The app hears of it only when the value differs from its own, so
    // holding the slider still sends nothing.
    int wpm = keyer_wpm(app);
    ImGui::AlignTextToFramePadding();
    text("Vitesse :");
    ImGui::SameLine(90.0f);
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::SliderInt("##cw_speed", &wpm, civ::cw::kMinWpm, civ::cw::kMaxWpm, "%d mots/min") && wpm != keyer_wpm(app))
        set_keyer_wpm(app, wpm);
}

bool coloured_button(const char* label, bool on, ImU32 colour) {
    // Push and pop test the same unchanged flag, which keeps the style stack balanced whatever the
    // click does.
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, colour);
    const bool clicked = text_button(label);
    if (on) ImGui::PopStyleColor();
    return clicked;
}

void break_in_row(RadioApp& app) {
    ImGui::AlignTextToFramePadding();
    text("Break-in :");
    // The loop value is both the index of the name and the setting sent: 0 is OFF, 1 SEMI, 2 FULL.
    // Clicking the one already lit sends nothing.
    for (std::uint8_t value = 0; value < 3; ++value) {
        ImGui::SameLine(value == 0 ? 90.0f : 0.0f);
        if (coloured_button(kBreakInNames[value], app.state.break_in == value, kOn) && app.state.break_in != value)
            set_break_in(app, value);
    }
}

// What the text line would send: refused characters stand out, and are left out.
void refused_preview(const std::string& typed) {
    std::string refused;
    // A space goes before each refused character except the first, so two of them read as "x y".
    for (const civ::cw::CwCharacter& c : civ::cw::read_cw_text(typed))
        if (!c.sent) (refused += refused.empty() ? "" : " ") += c.typed;
    if (!refused.empty()) coloured_text("Non transmissibles (ignorés) : " + refused, kRefused);
}

void text_row(RadioApp& app, std::string& typed) {
    text("Texte à émettre :");
    ImGui::SetNextItemWidth(-1.0f);
    if (text_field_with_enter("##cw_text", "Entrée : mettre en file", typed)) {
        // The added space keeps this line's last word apart from the next line's first. On a
        // refusal the typed text stays in the field, to be corrected or sent again.
        if (const auto refused = send_cw_text(app, kOperatorAtWindow, typed + " "))
            app.status_text = cw_refusal_text(*refused);
        else
            typed.clear();
        // Typing goes on while the line is sent.
        ImGui::SetKeyboardFocusHere(-1);
    }
    // Read after the Enter handling, so a line just accepted leaves nothing to preview.
    refused_preview(typed);
}

// Sent characters fade, the rest (with the radio and waiting) stands out; it clears as it goes.
void queue_row(RadioApp& app) {
    const CwQueue::Progress& shown = app.cw.shown;
    text("En cours :");
    ImGui::SameLine(90.0f);
    if (shown.sent.empty() && shown.left.empty()) {
        coloured_text("—", kSent);
        return;
    }
    coloured_text(shown.sent.empty() ? " " : shown.sent, kSent);
    // No spacing between the two parts: they read as one running text whose colour changes where
    // sending has got to.
    ImGui::SameLine(0.0f, 0.0f);
    coloured_text(shown.left, kLeft);
}

void stop_row(RadioApp& app) {
    ImGui::PushStyleColor(ImGuiCol_Button, kStop);
    // Enabled at all times, whether or not the queue shows anything.
    if (ImGui::Button("STOP", ImVec2(-1.0f, 0.0f))) stop_cw(app);
    ImGui::PopStyleColor();
}

void memory_rows(RadioApp& app) {
    std::string heading = "Mémoires (F1 à F8) — {INDICATIF} : ";
    heading += app.cw.callsign.empty() ? std::string_view("à régler dans Configuration COM") : app.cw.callsign;
    text(heading);
    for (std::size_t slot = 0; slot < app.cw.memories.size(); ++slot) {
        // The slot number enters the ids, since all the fields share the label "##cw_memory".
        ImGui::PushID(static_cast<int>(slot));
        const std::string label = std::string("M").append(std::to_string(slot + 1));
        if (ImGui::Button(label.c_str(), ImVec2(40.0f, 0.0f))) {
            if (const auto refused = send_cw_memory(app, slot)) app.status_text = cw_refusal_text(*refused);
        }
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1.0f);
        text_field("##cw_memory", app.cw.memories[slot]);
        // Reported once the field is left after a change, not at each keystroke; the text itself
        // is already in the app's memory by then.
        if (ImGui::IsItemDeactivatedAfterEdit()) cw_memory_edited(app, slot);
        ImGui::PopID();
    }
}

// Esc and F1-F8, while this window (or a field in it) has the keyboard.
void window_keys(RadioApp& app) {
    // Without the keyboard focus here, Esc and the function keys are left to the other windows.
    if (!ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) return;
    if (toolkit::key_pressed(ImGuiKey_Escape, false)) stop_cw(app);
    for (int slot = 0; slot < 8; ++slot) {
        if (!toolkit::function_key_pressed(slot)) continue;
        // Slots count from 0, so F1 sends slot 0, the same one as the button M1.
        if (const auto refused = send_cw_memory(app, static_cast<std::size_t>(slot)))
            app.status_text = cw_refusal_text(*refused);
    }
}

}  // namespace

void draw_cw_keyer_content(RadioApp& app, std::string& typed) {
    speed_row(app);
    break_in_row(app);
    ImGui::Separator();
    text_row(app, typed);
    queue_row(app);
    stop_row(app);
    ImGui::Separator();
    memory_rows(app);
    ImGui::Separator();
    notice_row(app);
    window_keys(app);
}
