/*
 * Checks how glyphs are packed into one growing image and how text is laid out from them. Glyph
 * packs a code point of a style on first use and afterwards returns the known entry, while Warm
 * does this for a range. Revision numbers, one for the atlas and one per row, tell what changed.
 * The packing tests build small atlases of their own to force growth or overflow. The layout tests
 * use the shared atlas, and each LayOutText call replaces what the block held.
 */
#include "engine/render/font/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/render/font/text_layout.h"

namespace engine {
namespace {

constexpr FontStyle kStyles[] = {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic};

// Rectangles that only touch do not overlap: with a at x 0 and width 4, and b at x 4, the test 4 <
// 4 fails.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Copies a glyph's texels row by row, with texelMin inside and texelMax outside the range. It uses
// the atlas's current width and height, so copies taken before and after growth can be compared.
std::vector<uint8_t> Texels(const GlyphAtlas& atlas, const AtlasGlyph& glyph) {
    std::vector<uint8_t> out;
    for (int y = int(glyph.texelMin.y); y < int(glyph.texelMax.y); ++y)
        for (int x = int(glyph.texelMin.x); x < int(glyph.texelMax.x); ++x)
            out.push_back(atlas.pixels()[size_t(y) * size_t(atlas.width()) + size_t(x)]);
    return out;
}

TEST(GlyphAtlas, PacksWithoutOverlapAndGrowsKeepingWhatItHolds) {
    GlyphAtlas atlas(FontLibrary::Shared(), 16, false);
    // Kept as a copy so that the later comparison sets the old position against the new one, not
    // an entry against itself.
    const AtlasGlyph first = atlas.Glyph(FontStyle::Bold, U'g');
    const std::vector<uint8_t> before = Texels(atlas, first);
    for (FontStyle style : kStyles) {
        atlas.Warm(style, U'!', U'~');
        atlas.Warm(style, 0xA1, 0x17F);  // Latin-1 and Latin Extended-A
        atlas.Warm(style, 0x391, 0x3C9);  // Greek
    }
    EXPECT_GT(atlas.height(), 256);
    const AtlasGlyph& again = atlas.Glyph(FontStyle::Bold, U'g');
    EXPECT_EQ(again.texelMin, first.texelMin);
    EXPECT_EQ(Texels(atlas, again), before);

    const std::vector<AtlasRect> rects = atlas.PackedRects();
    // The ranges ask for 94 + 223 + 57 = 374 code points per style. The floor of 300 leaves room
    // for those that share a box, and it keeps the loop below from passing on a nearly empty
    // atlas.
    ASSERT_GT(rects.size(), 4u * 300u);
    for (size_t i = 0; i < rects.size(); ++i) {
        const AtlasRect& a = rects[i];
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= atlas.width() && a.y + a.height <= atlas.height())
            << "rect " << i << " leaves the image";
        for (size_t j = i + 1; j < rects.size(); ++j) ASSERT_FALSE(Overlap(a, rects[j])) << i << " and " << j;
    }
}

TEST(GlyphAtlas, AFullAtlasDrawsNewGlyphsAsTheBoxAndSaysSoOnce) {
    LogCapture log;
    GlyphAtlas atlas(FontLibrary::Shared(), 64, false, 128);
    // The box is asked for first, while there is still room, so its place is known before the
    // atlas fills up.
    const AtlasGlyph& box = atlas.Glyph(FontStyle::Normal, 0xE000);
    atlas.Warm(FontStyle::Normal, U'!', U'~');  // more than 128 rows hold
    EXPECT_EQ(atlas.height(), 128);
    EXPECT_EQ(log.Count("the glyph atlas is full"), 1u);
    int boxes = 0;
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        const AtlasGlyph& glyph = atlas.Glyph(FontStyle::Normal, c);
        // Glyph index 0 marks the font's box. A letter that found no room reports that index and
        // the box's own texels, so it still has something to draw.
        if (glyph.glyphIndex == 0) {
            EXPECT_EQ(glyph.texelMin, box.texelMin);
            ++boxes;
        }
    }
    EXPECT_GT(boxes, 10);
    // Glyphs packed before it filled are untouched.
    EXPECT_NE(atlas.Glyph(FontStyle::Normal, U'!').glyphIndex, 0);
}

TEST(GlyphAtlas, StampsOnlyTheRowsAGlyphWrote) {
    GlyphAtlas atlas(FontLibrary::Shared(), 256, false);
    atlas.Glyph(FontStyle::Normal, U'A');
    // Taken after A is packed, so only rows stamped for B can exceed it.
    const uint64_t before = atlas.revision();
    const AtlasGlyph& glyph = atlas.Glyph(FontStyle::Normal, U'B');
    ASSERT_GT(atlas.revision(), before);
    const auto& rows = atlas.rowRevisions();
    for (int y = 0; y < atlas.height(); ++y) {
        const bool written = y >= int(glyph.texelMin.y) && y < int(glyph.texelMax.y);
        // Checked both ways: each row of B must be newer than the mark, and each other row must
        // not be. A row that A and B share counts as written.
        EXPECT_EQ(rows[size_t(y)] > before, written) << "row " << y;
    }
    // A known glyph changes nothing.
    const uint64_t settled = atlas.revision();
    atlas.Glyph(FontStyle::Normal, U'A');
    EXPECT_EQ(atlas.revision(), settled);
}

TEST(GlyphAtlas, TheSharedAtlasIsWarmWithPrintableAsciiOfEveryStyle) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // Only a change from this point counts, so glyphs that other tests have already added to the
    // shared atlas do no harm.
    const uint64_t revision = atlas.revision();
    const size_t glyphs = atlas.glyphCount();
    for (FontStyle style : kStyles) atlas.Warm(style, U' ', U'~');
    EXPECT_EQ(atlas.revision(), revision);
    EXPECT_EQ(atlas.glyphCount(), glyphs);
}

TEST(GlyphAtlas, ACodePointTheFontLacksIsItsNotdefBox) {
    GlyphAtlas atlas(FontLibrary::Shared(), 256, false);
    const AtlasGlyph& missing = atlas.Glyph(FontStyle::Normal, 0x4E2D);  // a Han character
    EXPECT_EQ(missing.glyphIndex, 0);
    EXPECT_TRUE(missing.HasQuad()) << "the box is drawn, not nothing";
    EXPECT_GT(missing.advanceEm, 0.0f);
    const size_t count = atlas.glyphCount();
    // Every other missing code point (Hangul, the last code point) shares the one box.
    EXPECT_EQ(atlas.Glyph(FontStyle::Normal, 0xAC00).glyphIndex, 0);
    EXPECT_EQ(atlas.Glyph(FontStyle::Normal, 0x10FFFF).glyphIndex, 0);
    EXPECT_EQ(atlas.glyphCount(), count);

    TextBlock block;
    // The three bytes are U+4E2D in UTF-8, so the text is a, the box and b: three glyphs. The
    // literal is split to keep b out of the hex escape.
    LayOutText("a\xE4\xB8\xAD" "b", FontStyle::Normal, 10, 0, atlas, block);
    EXPECT_EQ(block.glyphs.size(), 3u);
}

TEST(GlyphAtlas, TheSpaceAdvancesButHasNoQuad) {
    GlyphAtlas atlas(FontLibrary::Shared(), 256, false);
    const AtlasGlyph& space = atlas.Glyph(FontStyle::Normal, U' ');
    EXPECT_FALSE(space.HasQuad());
    EXPECT_GT(space.advanceEm, 0.2f);
}

class TextLayoutTest : public testing::Test {
protected:
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    TextBlock block;
    float LineHeight(float size) const { return atlas.fonts().face(FontStyle::Normal).lineHeightEm() * size; }
};

TEST_F(TextLayoutTest, LinesStackDownFromTheTopOfTheBlock) {
    LayOutText("T\nT", FontStyle::Normal, 10, 0, atlas, block);
    EXPECT_EQ(block.lines, 2);
    EXPECT_FLOAT_EQ(block.height, 2 * LineHeight(10));
    ASSERT_EQ(block.glyphs.size(), 2u);
    // Both lines hold the same letter, so its offset within the line cancels out and exactly one
    // line height remains. The y axis points up, with the block's bottom at 0.
    EXPECT_NEAR(block.glyphs[0].min.y - block.glyphs[1].min.y, LineHeight(10), 1e-4f);
    EXPECT_LE(block.glyphs[0].max.y, block.height + 1.0f);
    EXPECT_GE(block.glyphs[1].min.y, -1.0f);
}

TEST_F(TextLayoutTest, EachLineIsAlignedWithinTheBlock) {
    const char* text = "WWWWW\ni";
    const struct {
        float alignment;
        float expectedLeftOfI;  // as a share of the room the short line leaves
    } table[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    for (const auto& row : table) {
        LayOutText(text, FontStyle::Normal, 10, row.alignment, atlas, block);
        LayOutText("WWWWW", FontStyle::Normal, 10, 0, atlas, block);
        const float room = block.width;
        // Read before the next call refills the block.
        LayOutText("i", FontStyle::Normal, 10, 0, atlas, block);
        const float iWidth = block.width, iLeft = block.glyphs[0].min.x;
        LayOutText(text, FontStyle::Normal, 10, row.alignment, atlas, block);
        // The last glyph is the i. With 40 units of room and an i 2 wide, alignment 0.5 moves it
        // 19 units right of where it stands alone.
        EXPECT_NEAR(block.glyphs.back().min.x, iLeft + row.expectedLeftOfI * (room - iWidth), 1e-3f) << row.alignment;
    }
}

TEST_F(TextLayoutTest, AnEmptyTextHasNoLines) {
    LayOutText("", FontStyle::Normal, 10, 0, atlas, block);
    // Empty text counts as zero lines, not as one blank line, so it takes no height.
    EXPECT_EQ(block.lines, 0);
    EXPECT_EQ(block.height, 0.0f);
    EXPECT_TRUE(block.glyphs.empty());
}

}  // namespace
}  // namespace engine
