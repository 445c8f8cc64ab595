#pragma once
// Rasterises emoji with FreeType, in colour from a colour bitmap font when one is installed, else
// as a monochrome outline (which then takes the text colour).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EmojiImage {
    int width = 0;
    int height = 0;
    float offset_y = 0.0f;            // from the top of the text line
    bool colored = false;             // colour pixels: drawn untinted
    std::vector<std::uint32_t> rgba;  // straight alpha, R in the lowest byte (as the atlas stores it)
};

class EmojiRaster {
public:
    EmojiRaster(const std::string& color_font_path, const std::string& outline_font_path);
    ~EmojiRaster();
    EmojiRaster(const EmojiRaster&) = delete;
    EmojiRaster& operator=(const EmojiRaster&) = delete;

    // The emoji sized for a text line `line_height` pixels tall whose baseline lies `ascent`
    // pixels below its top; nothing when no installed font has it.
    std::optional<EmojiImage> render(char32_t c, float line_height, float ascent);

private:
    std::optional<EmojiImage> render_color(char32_t c, float line_height);
    std::optional<EmojiImage> render_outline(char32_t c, float line_height, float ascent);

    struct Faces;
    Faces* faces_;
};
