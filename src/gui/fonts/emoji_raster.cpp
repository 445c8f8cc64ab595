#include "gui/fonts/emoji_raster.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/file_path.hpp"

struct EmojiRaster::Faces {
    FT_Library library = nullptr;
    FT_Face color = nullptr;
    FT_Face outline = nullptr;
    // The font files' bytes, which FreeType reads for as long as the faces live.
    std::vector<unsigned char> color_file;
    std::vector<unsigned char> outline_file;
};

namespace {

// Read by the program rather than by FreeType, which would take the name in the system's narrow
// encoding and miss a font whose path has accents.
// In one block of the file's size: a buffer grown step by step frees large blocks on the way,
// after which the allocator puts the atlas's own font copies where freeing them gives nothing
// back to the system.
std::vector<unsigned char> read_font_file(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* file = path.empty() ? nullptr : open_file(path, "rb");
    if (file == nullptr) return bytes;
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<std::size_t>(size));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    }
    std::fclose(file);
    return bytes;
}

FT_Face open_face(FT_Library library, const std::vector<unsigned char>& file) {
    FT_Face face = nullptr;
    if (file.empty() || FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) != 0)
        return nullptr;
    return face;
}

std::uint32_t pack_rgba(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

}  // namespace

EmojiRaster::EmojiRaster(const std::string& color_font_path, const std::string& outline_font_path)
    : faces_(new Faces) {
    if (FT_Init_FreeType(&faces_->library) != 0) return;
    faces_->color_file = read_font_file(color_font_path);
    faces_->color = open_face(faces_->library, faces_->color_file);
    // A colour bitmap font has fixed strikes only: use its first (and usually only) one.
    if (faces_->color && (faces_->color->num_fixed_sizes == 0 || FT_Select_Size(faces_->color, 0) != 0)) {
        FT_Done_Face(faces_->color);
        faces_->color = nullptr;
    }
    faces_->outline_file = read_font_file(outline_font_path);
    faces_->outline = open_face(faces_->library, faces_->outline_file);
}

EmojiRaster::~EmojiRaster() {
    if (faces_->color) FT_Done_Face(faces_->color);
    if (faces_->outline) FT_Done_Face(faces_->outline);
    if (faces_->library) FT_Done_FreeType(faces_->library);
    delete faces_;
}

std::optional<EmojiImage> EmojiRaster::render(char32_t c, float line_height, float ascent) {
    if (auto image = render_color(c, line_height)) return image;
    return render_outline(c, line_height, ascent);
}

std::optional<EmojiImage> EmojiRaster::render_color(char32_t c, float line_height) {
    FT_Face face = faces_->color;
    if (!face) return std::nullopt;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return std::nullopt;
    const FT_Bitmap& source = face->glyph->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_BGRA || source.rows == 0 || source.width == 0)
        return std::nullopt;

    // Shrink the large strike to the line height with an area average, which keeps edges smooth.
    EmojiImage image;
    image.colored = true;
    image.height = std::max(1, static_cast<int>(std::lround(line_height)));
    const double scale = static_cast<double>(source.rows) / image.height;
    image.width = std::max(1, static_cast<int>(std::lround(source.width / scale)));
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int x0 = static_cast<int>(x * scale), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * scale));
            const int y0 = static_cast<int>(y * scale), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * scale));
            double sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = y0; sy < std::min<int>(y1, source.rows); ++sy) {
                const unsigned char* row = source.buffer + sy * source.pitch;
                for (int sx = x0; sx < std::min<int>(x1, source.width); ++sx, ++count)
                    for (int k = 0; k < 4; ++k) sum[k] += row[sx * 4 + k];
            }
            if (count == 0 || sum[3] == 0) continue;
            // The source is premultiplied BGRA; the atlas wants straight RGBA.
            const double alpha = sum[3] / count;
            const auto straight = [&](int k) {
                return static_cast<unsigned>(std::clamp(sum[k] / count * 255.0 / alpha, 0.0, 255.0));
            };
            image.rgba[static_cast<std::size_t>(y) * image.width + x] =
                pack_rgba(straight(2), straight(1), straight(0), static_cast<unsigned>(alpha));
        }
    }
    return image;
}

std::optional<EmojiImage> EmojiRaster::render_outline(char32_t c, float line_height, float ascent) {
    FT_Face face = faces_->outline;
    if (!face) return std::nullopt;
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(line_height * 64), 0, 0};
    if (FT_Request_Size(face, &request) != 0) return std::nullopt;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return std::nullopt;
    const FT_Bitmap& source = face->glyph->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.rows == 0 || source.width == 0)
        return std::nullopt;

    EmojiImage image;
    image.width = static_cast<int>(source.width);
    image.height = static_cast<int>(source.rows);
    image.offset_y = std::round(ascent - face->glyph->bitmap_top);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.rgba[static_cast<std::size_t>(y) * image.width + x] =
                pack_rgba(255, 255, 255, source.buffer[y * source.pitch + x]);
    return image;
}
