#pragma once
// Pixel textures in memory, made in place of the window's graphics while a FakeGraphics is
// installed: what the widgets wrote into them, and which of them are still kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gui/widgets/pixel_texture.hpp"

class FakePixelTexture;

class FakeGraphics {
public:
    FakeGraphics() { install(); }
    ~FakeGraphics() { set_pixel_texture_maker(nullptr); }
    FakeGraphics(const FakeGraphics&) = delete;
    FakeGraphics& operator=(const FakeGraphics&) = delete;

    // Makes the textures from now on, as a window whose graphics just came up.
    void install();

    // The textures made and not freed yet, oldest first.
    const std::vector<FakePixelTexture*>& kept() const { return kept_; }
    int made() const { return made_; }

private:
    friend class FakePixelTexture;
    std::vector<FakePixelTexture*> kept_;
    int made_ = 0;
};

class FakePixelTexture final : public PixelTexture {
public:
    struct Write {
        int first_row, rows;
        bool operator==(const Write&) const = default;
    };

    FakePixelTexture(FakeGraphics& graphics, int width, int height, TextureUse use)
        : use(use),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u),
          graphics_(graphics),
          number_(++graphics.made_),
          width_(width),
          height_(height) {
        graphics_.kept_.push_back(this);
    }
    ~FakePixelTexture() override { std::erase(graphics_.kept_, this); }

    ImTextureID id() const override { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(number_)); }
    int width() const override { return width_; }
    int height() const override { return height_; }

    void write_rows(int first_row, int rows, std::span<const std::uint32_t> rgba) override {
        writes.push_back({first_row, rows});
        ASSERT_GE(first_row, 0);
        ASSERT_LE(first_row + rows, height_);
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows));
        std::copy(rgba.begin(), rgba.end(), pixels.begin() + static_cast<std::ptrdiff_t>(first_row) * width_);
    }

    std::span<const std::uint32_t> row(int y) const {
        return std::span(pixels).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                         static_cast<std::size_t>(width_));
    }

    const TextureUse use;
    std::vector<std::uint32_t> pixels;  // made opaque black, as the window's are
    std::vector<Write> writes;

private:
    FakeGraphics& graphics_;
    int number_;
    int width_;
    int height_;
};

inline void FakeGraphics::install() {
    set_pixel_texture_maker([this](int width, int height, TextureUse use) {
        return std::make_unique<FakePixelTexture>(*this, width, height, use);
    });
}
