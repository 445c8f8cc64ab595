#pragma once
// The fonts of the interface, built once into Dear ImGui's atlas.
struct ImFont;
struct ImFontAtlas;

struct FontSet {
    ImFont* body = nullptr;          // labels, buttons, fields
    ImFont* bold = nullptr;          // connection status
    ImFont* mono = nullptr;          // mini-wiki text (13)
    ImFont* italic_small = nullptr;  // mini-wiki hint (11)
    ImFont* button = nullptr;        // console button captions, meter and slider headers (11)
    ImFont* small = nullptr;         // VFO box mode and state (10)
    ImFont* label = nullptr;         // VFO box names (12)
    ImFont* readout = nullptr;       // frequency readout digits (36)
    ImFont* readout_unit = nullptr;  // the readout's " MHz" (22)
};

// Adds the fonts, builds the atlas and draws the emoji glyphs into it. A missing font file falls
// back to Dear ImGui's own font for that role rather than failing.
FontSet build_fonts(ImFontAtlas& atlas);
