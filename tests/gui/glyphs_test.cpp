// Every character the interface shows has a real glyph, and text fields keep characters that
// Dear ImGui cannot hold itself.
#include "gui_fixture.hpp"

#include <imgui_internal.h>

#include "common/utf8.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

std::vector<ImFont*> all_fonts() {
    const FontSet& f = panel_fonts();
    return {f.body, f.bold, f.mono, f.italic_small, f.button};
}

// Number of glyph quads drawn with a font's replacement glyph in the last frame.
int replacement_glyphs_drawn() {
    int count = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer)
            for (ImFont* font : all_fonts())
                if (font->FallbackGlyph && v.uv.x == font->FallbackGlyph->U0 && v.uv.y == font->FallbackGlyph->V0)
                    ++count;
    return count;
}

}  // namespace

using GlyphsTest = GuiTest;

TEST_F(GlyphsTest, EveryFontHasEverySymbolTheInterfaceUses) {
    // French letters and every symbol and emoji of the interface's texts.
    const std::string characters =
        "àâçéèêëîïôùûüÿœÀÂÇÉÈÊËÎÏÔÙÛÜŸŒ«»–—…’°±×÷≤≥≠−←→"
        "📻🔴⏰✈\uFE0F📥🔍★●○ℹ🗑✏➕➖⚙";
    for (ImFont* font : all_fonts()) {
        SCOPED_TRACE(font->GetDebugName());
        for (std::size_t pos = 0; pos < characters.size();) {
            const char32_t c = *decode_utf8(characters, pos);
            EXPECT_TRUE(font->FindGlyphNoFallback(display_code_point(c))) << "U+" << std::hex << unsigned(c);
        }
    }
}

TEST_F(GlyphsTest, NoReplacementGlyphIsDrawnWithEveryWindowOpen) {
    ui->view.show_comm_window = ui->view.show_memory_window = ui->view.show_csv_window = true;
    ui->view.show_gains_window = ui->view.show_wiki_window = true;
    app->lists.memories.push_back({1, "✈️ AVIATION & VOLMET", "Shannon Volmet (DX)", 8'957'000, Mode::usb, false, 1, 0});
    app->status_text = "Succès ! 9391 stations enregistrées.";
    ui->frames(3);
    EXPECT_EQ(replacement_glyphs_drawn(), 0);

    // The check does see a character the fonts lack.
    app->status_text = "\u0F00";  // Tibetan, in none of the fonts
    ui->frames(2);
    EXPECT_GT(replacement_glyphs_drawn(), 0);
}

TEST_F(GlyphsTest, EditingAFieldKeepsItsEmojiBytes) {
    std::string category = "📻 RADIODIFFUSION (SWL)";
    const auto form = [&] {
        ImGui::SetNextWindowPos(ImVec2(400, 400));
        ImGui::Begin("form test", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        text_field("##category", category);
        ImGui::End();
    };
    const auto field = ui->locate("form test", "##category", form);
    ASSERT_TRUE(field);
    ui->click_at(*field, form);
    ui->tap_key(ImGuiKey_End, form);
    ui->type_text(" é", form);
    EXPECT_EQ(category, "📻 RADIODIFFUSION (SWL) é");

    ui->tap_key(ImGuiKey_Home, form);
    ui->tap_key(ImGuiKey_Delete, form);  // the stand-in is one character: deleting removes the emoji
    EXPECT_EQ(category, " RADIODIFFUSION (SWL) é");
}

TEST(DisplayTextTest, MappingIsUndoneExactly) {
    const std::string samples[] = {
        "📻 RADIODIFFUSION (SWL)", "🔴 URGENCE & SÉCURITÉ HF", "✈️ AVIATION & VOLMET", "plain ascii",
        "private \uE000\uE001 use", "music 🎵 and 🗑", "",
    };
    for (const std::string& text : samples) {
        const std::string shown = to_display(text);
        for (std::size_t pos = 0; pos < shown.size();) {
            const char32_t c = *decode_utf8(shown, pos);
            EXPECT_LE(c, 0xFFFFu) << text;
        }
        EXPECT_EQ(from_display(shown), text);
    }
    EXPECT_EQ(to_display("Réglages Gains"), "Réglages Gains");
}
