/*
 * Checks the built-in sprite shapes by sampling their pixels, and the limits that sprites and
 * images enforce when they are made. Shapes are fetched by name from a shared set; custom sprites
 * are cut from an image by a pixel rectangle with an optional border. Sampling looks at alpha and
 * rough colour, not at exact pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/errors.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "engine/ui/sprites/sprite.h"

namespace engine {
namespace {

// Counts fully opaque pixels or fully clear ones; partly transparent pixels fall in neither count.
int CountAlpha(const SpriteImage& image, bool opaque) {
    int n = 0;
    for (const Color32& p : image.pixels) n += opaque ? p.a == 255 : p.a == 0;
    return n;
}

TEST(BuiltinSpritesTest, EveryShapeIsDrawnWithSolidInsidesAndClearSurroundings) {
    for (std::string_view name : BuiltinSprites::Names()) {
        SCOPED_TRACE(std::string(name));
        SpritePtr sprite = BuiltinSprites::Get(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->name(), name);
        const SpriteImage& image = sprite->image();
        EXPECT_GT(CountAlpha(image, true), int(image.pixels.size()) / 10);
        if (name != "white") {
            EXPECT_GT(CountAlpha(image, false), 0) << "shapes leave their surroundings clear";
        }
        EXPECT_EQ(BuiltinSprites::Get(name), sprite) << "made once and shared";
    }
    EXPECT_THROW(BuiltinSprites::Get("trophy"), KeyError);
    EXPECT_EQ(BuiltinSprites::Find("trophy"), nullptr);
}

TEST(BuiltinSpritesTest, ShapesHaveTheirColoursWhereExpected) {
    const SpriteImage& coin = BuiltinSprites::Get("coin")->image();
    const Color32 rim = coin.At(64, 8);
    EXPECT_GT(rim.r, 150);
    EXPECT_LT(rim.b, 60) << "gold";
    EXPECT_EQ(coin.At(2, 2).a, 0);
    const SpriteImage& gear = BuiltinSprites::Get("gear")->image();
    EXPECT_EQ(gear.At(64, 64).a, 0) << "the gear has a hole";
    EXPECT_EQ(gear.At(64 + 30, 64).a, 255);
    const SpritePtr panel = BuiltinSprites::Get("panel");
    EXPECT_EQ(panel->border(), Vec4(24.0f));
    EXPECT_EQ(panel->image().At(0, 0).a, 0) << "rounded corners";
    // Column 32 lies past the 24-pixel left border, where the edge is straight and solid.
    EXPECT_EQ(panel->image().At(32, 0).a, 255);
}

TEST(SpriteTest, RectsAndBordersMustFitThePicture) {
    auto image = std::make_shared<const SpriteImage>(64, 32);
    const SpritePtr half = Sprite::Create("half", image, Rect{32, 0, 32, 32}, Vec4(4));
    // Normalised to the 64 x 32 image: 32 / 64, 0 / 32, 32 / 64 and 32 / 32.
    EXPECT_EQ(half->uvRect(), (Rect{0.5f, 0.0f, 0.5f, 1.0f}));
    EXPECT_THROW(Sprite::Create("out", image, Rect{40, 0, 32, 32}), ArgumentError);
    // The rectangle itself fits, but side borders of 20 + 20 exceed its width of 32.
    EXPECT_THROW(Sprite::Create("wide", image, Rect{0, 0, 32, 32}, Vec4(20, 0, 20, 0)), ArgumentError);
    EXPECT_THROW(Sprite::Create("none", nullptr), NullReferenceError);
    EXPECT_THROW(SpriteImage(0, 4), ArgumentError);
    // Columns run from 0 to 63.
    EXPECT_THROW(image->At(64, 0), IndexError);
}

}  // namespace
}  // namespace engine
