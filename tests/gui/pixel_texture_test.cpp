// Where widgets keep their textures: one of the size last asked for, made blank when the size
// changes, and none left once the graphics that made them go.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "fake_pixel_texture.hpp"
#include "gui/widgets/pixel_texture.hpp"

namespace {

using Fit = TextureSlot::Fit;

TEST(TextureSlot, KeepsItsTextureUntilTheSizeChanges) {
    FakeGraphics graphics;
    TextureSlot slot(TextureUse::ring);
    EXPECT_EQ(slot.fit(300, 256), Fit::made);
    ASSERT_EQ(graphics.kept().size(), 1u);
    EXPECT_EQ(graphics.kept()[0]->use, TextureUse::ring);
    slot.texture().write_rows(0, 1, std::vector<std::uint32_t>(300, 0xFF0000FFu));

    EXPECT_EQ(slot.fit(300, 256), Fit::kept);
    EXPECT_EQ(graphics.kept()[0]->row(0)[0], 0xFF0000FFu) << "written pixels kept";

    EXPECT_EQ(slot.fit(200, 256), Fit::made);
    ASSERT_EQ(graphics.kept().size(), 1u) << "the texture of the old size freed";
    EXPECT_EQ(slot.texture().width(), 200);
    EXPECT_EQ(graphics.kept()[0]->row(0)[0], 0xFF000000u) << "a new texture is blank";
}

TEST(TextureSlot, NoneWithoutGraphicsOrForAnEmptyArea) {
    TextureSlot slot(TextureUse::picture);
    EXPECT_EQ(slot.fit(300, 150), Fit::none);
    FakeGraphics graphics;
    for (const auto& [width, height] : {std::pair{0, 150}, std::pair{300, 0}, std::pair{-5, 150}}) {
        EXPECT_EQ(slot.fit(width, height), Fit::none) << width << " × " << height;
        EXPECT_TRUE(graphics.kept().empty());
    }
}

TEST(TextureSlot, TheGraphicsGoingFreeEveryTextureAndNewGraphicsMakeThemAgain) {
    FakeGraphics graphics;
    TextureSlot first(TextureUse::picture), second(TextureUse::ring);
    first.fit(300, 150);
    second.fit(300, 256);
    ASSERT_EQ(graphics.kept().size(), 2u);

    set_pixel_texture_maker(nullptr);
    EXPECT_TRUE(graphics.kept().empty());
    EXPECT_EQ(first.fit(300, 150), Fit::none);

    graphics.install();
    EXPECT_EQ(first.fit(300, 150), Fit::made) << "same size, but the texture of the graphics gone is not kept";
    EXPECT_EQ(second.fit(300, 256), Fit::made);
    EXPECT_EQ(graphics.made(), 4);
}

TEST(TextureSlot, ASlotGoneTakesItsTextureWithIt) {
    FakeGraphics graphics;
    auto slot = std::make_unique<TextureSlot>(TextureUse::picture);
    slot->fit(300, 150);
    ASSERT_EQ(graphics.kept().size(), 1u);
    slot.reset();
    EXPECT_TRUE(graphics.kept().empty());
    // The graphics going next must not reach the slot gone: the address sanitizer runs would see it.
}

}  // namespace
