#include "gui/fonts/font_set.hpp"

#include <imgui.h>
#include <imgui_freetype.h>

#include <string>
#include <vector>

#include "gui/fonts/display_text.hpp"
#include "gui/fonts/emoji_raster.hpp"
#include "gui/fonts/font_files.hpp"

namespace {

const std::string kColorEmoji = "NotoColorEmoji.ttf";
const std::string kOutlineEmoji = "Symbola_hint.ttf";

// Latin and punctuation for any text the operator or a schedule brings, then the symbols the
// interface draws itself, one by one: whole symbol blocks would only swell the atlas (and the
// start), as every glyph is drawn for every text size. Last the emoji presentation selector and
// the replacement character.
const ImWchar kTextRanges[] = {
    0x0020, 0x024F,  // Latin
    0x2000, 0x206F,  // punctuation
    0x20A0, 0x20CF,  // currencies
    0x2139, 0x2139,  // information
    0x2190, 0x2193,  // arrows
    0x2212, 0x2212,  // minus
    0x2260, 0x2260,  // not equal
    0x2264, 0x2265,  // less and greater or equal
    0x23F0, 0x23F0,  // alarm clock
    0x25CB, 0x25CB,  // white circle
    0x25CF, 0x25CF,  // black circle
    0x2605, 0x2606,  // stars
    0x2699, 0x2699,  // gear
    0x2708, 0x2708,  // aeroplane
    0x270F, 0x270F,  // pencil
    0x2795, 0x2796,  // plus, minus
    0xFE00, 0xFE0F, 0xFFFD, 0xFFFD, 0,
};

// The large readout shows digits, dots and " MHz" only: a full set at 36 points would only
// swell the atlas.
const ImWchar kReadoutRanges[] = {0x0020, 0x007E, 0};

constexpr ImWchar kPresentationSelector = 0xFE0F;

struct PendingGlyph {
    int rect;
    ImFont* font;
    ImWchar16 code_point;
    bool colored;
    EmojiImage image;
};

// Where the baseline of a DejaVu line lies, as a share of the line height: the FreeType builder
// splits the requested height between ascender (1901 units) and descender (483 units). Needed to
// place monochrome emoji before the atlas exists.
constexpr float kAscentShare = 1901.0f / (1901.0f + 483.0f);

class FontBuilder {
public:
    explicit FontBuilder(ImFontAtlas& atlas)
        : atlas_(atlas), outline_emoji_(font_file(kOutlineEmoji)), emoji_(font_file(kColorEmoji), outline_emoji_) {}

    ImFont* add(const std::string& file, float size) {
        ImFont* font = add_plain(file, size, kTextRanges);
        if (!font) return fallback(size);
        // Symbols the text font lacks come from the symbol font.
        if (!outline_emoji_.empty()) {
            ImFontConfig merge;
            merge.MergeMode = true;
            atlas_.AddFontFromFileTTF(outline_emoji_.c_str(), size, &merge, kTextRanges);
        }
        // The emoji presentation selector only asks for the colour form: it takes no room.
        atlas_.AddCustomRectFontGlyph(font, kPresentationSelector, 1, 1, 0.0f);
        for (char32_t c : drawn_emoji()) {
            auto image = emoji_.render(c, size, size * kAscentShare);
            if (!image) continue;
            const float advance = static_cast<float>(image->width) + 2.0f;
            const int rect = atlas_.AddCustomRectFontGlyph(font, display_code_point(c), image->width,
                                                           image->height, advance,
                                                           ImVec2(1.0f, image->offset_y));
            pending_.push_back({rect, font, display_code_point(c), image->colored, std::move(*image)});
        }
        return font;
    }

    // Only the given characters, no symbols or emoji.
    ImFont* add_ascii(const std::string& file, float size) {
        ImFont* font = add_plain(file, size, kReadoutRanges);
        return font ? font : fallback(size);
    }

    // Builds the atlas and copies the emoji pixels into their reserved rectangles.
    void finish() {
        atlas_.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
        atlas_.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
        atlas_.Build();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        atlas_.GetTexDataAsRGBA32(&pixels, &width, &height);
        auto* texels = reinterpret_cast<ImU32*>(pixels);
        for (const PendingGlyph& glyph : pending_) {
            const ImFontAtlasCustomRect* rect = atlas_.GetCustomRectByIndex(glyph.rect);
            for (int y = 0; y < glyph.image.height; ++y)
                for (int x = 0; x < glyph.image.width; ++x)
                    texels[(rect->Y + y) * width + rect->X + x] =
                        glyph.image.rgba[static_cast<std::size_t>(y) * glyph.image.width + x];
            if (auto* built = const_cast<ImFontGlyph*>(glyph.font->FindGlyphNoFallback(glyph.code_point)))
                built->Colored = glyph.colored;
        }
    }

private:
    ImFont* add_plain(const std::string& file, float size, const ImWchar* ranges) {
        const std::string path = font_file(file);
        if (path.empty()) return nullptr;
        return atlas_.AddFontFromFileTTF(path.c_str(), size, nullptr, ranges);
    }

    ImFont* fallback(float size) {
        ImFontConfig config;
        config.SizePixels = size;
        return atlas_.AddFontDefault(&config);
    }

    ImFontAtlas& atlas_;
    std::string outline_emoji_;  // empty when the symbol font is missing
    EmojiRaster emoji_;
    std::vector<PendingGlyph> pending_;
};

}  // namespace

FontSet build_fonts(ImFontAtlas& atlas) {
    FontBuilder builder(atlas);
    FontSet fonts;
    fonts.body = builder.add("DejaVuSans.ttf", 15.0f);
    fonts.bold = builder.add("DejaVuSans-Bold.ttf", 15.0f);
    fonts.mono = builder.add("DejaVuSansMono.ttf", 13.0f);
    fonts.italic_small = builder.add("DejaVuSans-Oblique.ttf", 11.0f);
    fonts.button = builder.add("DejaVuSans.ttf", 11.0f);
    fonts.small = builder.add("DejaVuSans.ttf", 10.0f);
    fonts.label = builder.add("DejaVuSans.ttf", 12.0f);
    fonts.readout = builder.add_ascii("DejaVuSans.ttf", 36.0f);
    fonts.readout_unit = builder.add_ascii("DejaVuSans.ttf", 22.0f);
    builder.finish();
    return fonts;
}
