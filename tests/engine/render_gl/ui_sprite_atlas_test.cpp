// The interface's sprite atlas on a real GL context: what the game shows fits with room to spare, every
// placement lies inside the atlas and clear of the others, and only a picture too large for it is
// refused.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/gl/gl_ui_sprite_atlas.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "game/ui/loading_backgrounds.h"
#include "gl_scene_fixture.h"

namespace {

using engine::GlUiSpriteAtlas;
using engine::Vec2;

class UiSpriteAtlasTest : public render_gl_test::GlSceneTest {
protected:
    // Every picture the game draws in its interface: the engine's sprites and the loading screen's
    // backgrounds.
    static std::vector<std::shared_ptr<const engine::SpriteImage>> GamePictures() {
        std::vector<std::shared_ptr<const engine::SpriteImage>> pictures;
        for (std::string_view name : engine::BuiltinSprites::Names())
            pictures.push_back(engine::BuiltinSprites::Get(name)->sharedImage());
        for (const engine::SpritePtr& sprite : Vorn::Managers::Menu::LoadingBackgrounds())
            pictures.push_back(sprite->sharedImage());
        return pictures;
    }

    static std::shared_ptr<const engine::SpriteImage> Blank(int width, int height) {
        return std::make_shared<const engine::SpriteImage>(width, height);
    }

    struct Box {
        Vec2 lo, hi;  // in texels
    };
    static Box InTexels(const GlUiSpriteAtlas::Placement& p) {
        const Vec2 size(float(GlUiSpriteAtlas::kWidth), float(GlUiSpriteAtlas::kHeight));
        return {p.offset * size, (p.offset + p.scale) * size};
    }

    engine::FrameCounters counters_;
};

TEST_F(UiSpriteAtlasTest, WhatTheGameShowsFitsWithRoomToSpareInsideTheAtlasAndClearOfEachOther) {
    GlUiSpriteAtlas atlas;
    std::vector<Box> boxes;
    std::vector<std::shared_ptr<const engine::SpriteImage>> pictures = GamePictures();
    // Room to spare: a strip across the whole atlas as tall as the largest icons, on top of it all.
    pictures.push_back(Blank(GlUiSpriteAtlas::kWidth - 2 * GlUiSpriteAtlas::kMargin, 128));
    for (const auto& image : pictures) {
        const std::optional<GlUiSpriteAtlas::Placement> placement = atlas.Place(image, counters_);
        ASSERT_TRUE(placement) << "a " << image->width << "x" << image->height << " picture";
        const Box box = InTexels(*placement);
        EXPECT_NEAR(box.hi.x - box.lo.x, float(image->width), 1e-2f);
        EXPECT_NEAR(box.hi.y - box.lo.y, float(image->height), 1e-2f);
        boxes.push_back(box);
    }
    EXPECT_FALSE(atlas.overflowed());
    EXPECT_EQ(atlas.repacks(), 0);
    const float margin = float(GlUiSpriteAtlas::kMargin);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_GE(a.lo.x, margin - 1e-3f) << i;
        EXPECT_GE(a.lo.y, margin - 1e-3f) << i;
        EXPECT_LE(a.hi.x, float(GlUiSpriteAtlas::kWidth) - margin + 1e-3f) << i;
        EXPECT_LE(a.hi.y, float(GlUiSpriteAtlas::kHeight) - margin + 1e-3f) << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            // Apart by both margins: neither picture's repeated edge reaches the other.
            const bool apart = a.hi.x + 2 * margin <= b.lo.x + 1e-3f || b.hi.x + 2 * margin <= a.lo.x + 1e-3f ||
                               a.hi.y + 2 * margin <= b.lo.y + 1e-3f || b.hi.y + 2 * margin <= a.lo.y + 1e-3f;
            EXPECT_TRUE(apart) << "pictures " << i << " and " << j;
        }
    }
}

TEST_F(UiSpriteAtlasTest, APictureIsRefusedOnlyWhenItExceedsTheAtlasOnASide) {
    struct Case {
        int width, height;
        bool placed;
        bool overflowed;  // no room now, though a repack could make some
    };
    const int w = GlUiSpriteAtlas::kWidth, h = GlUiSpriteAtlas::kHeight, m = 2 * GlUiSpriteAtlas::kMargin;
    const Case cases[] = {
        {w - m, 16, true, false},      // as wide as it goes
        {w - m + 1, 16, false, false},  // too wide for any atlas of this size: plain colour
        {16, h + 1, false, false},      // too tall
        {16, h / 2 + 100, false, true},  // more than the engine's sprites leave; an emptied atlas has it
    };
    for (const Case& c : cases) {
        GlUiSpriteAtlas atlas;
        EXPECT_EQ(atlas.Place(Blank(c.width, c.height), counters_).has_value(), c.placed) << c.width << "x" << c.height;
        EXPECT_EQ(atlas.overflowed(), c.overflowed) << c.width << "x" << c.height;
        if (c.overflowed) {
            atlas.Repack();
            EXPECT_TRUE(atlas.Place(Blank(c.width, c.height), counters_)) << "packed again, it fits";
        }
    }
}

}  // namespace
