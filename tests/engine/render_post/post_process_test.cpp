// The post-processing chain on a real GL context: what each effect does to a known picture, that a
// neutral profile leaves the window exactly as the scene drew it, and that the targets are made once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/gl/gl_post_process.h"
#include "gl_test_window.h"

namespace {

using engine::Color;
using engine::FrameCounters;
using engine::FrameView;
using engine::GlPostProcess;
using engine::PostProcessProfile;
using render_post_test::GlTest;
using render_post_test::Picture;
using render_post_test::Rgba;

// Rounds to the nearest level, not down, so 0.6 becomes 153. Expected values below are built with
// this and compared within a small tolerance.
int Byte(float v) { return static_cast<int>(std::lround(v * 255.0f)); }

// The chain object and its counters live as long as one test, and googletest builds a fresh
// fixture for the next. Several Frame calls in one test therefore share the same targets, which is
// what lets a test see them reused.
class PostProcessTest : public GlTest {
protected:
    // Begin, the scene `paint` draws, End; the window's pixels after.
    template <class Paint>
    Picture Frame(const PostProcessProfile& profile, Paint&& paint) {
        // Counting starts again here, so after the call the counters hold the work of this one
        // frame. They are handed to Begin and End but not to the painter, so the scene's own fills
        // do not show up in them.
        counters.Reset();
        // The result is kept for the test to look at. The scene is painted and End is called
        // whichever way it came out, because a profile without effects takes the same path through
        // this helper.
        began = post.Begin(profile, width_, height_, counters);
        paint();
        FrameView view;
        view.width = width_;
        view.height = height_;
        post.End(view, counters);
        // Reading comes after End, since with an effect on, the scene sits in an offscreen target
        // until End has written the result to the window.
        return Read();
    }

    // Four colour bars across the screen, a white stripe and a dark square: something every effect
    // can visibly change.
    void Pattern() const {
        // Coordinates run from -1 to 1 across the window, so the four bars are a quarter of the
        // width each and together cover the clear colour. The stripe takes the middle tenth of the
        // height.
        painter_->Clear(Color(0.1f, 0.1f, 0.1f, 1));
        painter_->Fill(-1.0f, -1.0f, -0.5f, 1.0f, Color(0.9f, 0.1f, 0.1f, 1));
        painter_->Fill(-0.5f, -1.0f, 0.0f, 1.0f, Color(0.1f, 0.8f, 0.2f, 1));
        painter_->Fill(0.0f, -1.0f, 0.5f, 1.0f, Color(0.2f, 0.3f, 0.9f, 1));
        painter_->Fill(0.5f, -1.0f, 1.0f, 1.0f, Color(0.9f, 0.8f, 0.1f, 1));
        painter_->Fill(-1.0f, -0.1f, 1.0f, 0.1f, Color(1.0f, 1.0f, 1.0f, 1), -0.5f);
        painter_->Fill(-0.2f, 0.4f, 0.2f, 0.6f, Color(0.0f, 0.0f, 0.0f, 1), -0.5f);
    }
    void Flat(Color color) const { painter_->Clear(color); }

    GlPostProcess post;
    FrameCounters counters;
    bool began = false;
};

TEST_F(PostProcessTest, NeutralProfileDrawsStraightIntoTheWindowAndLeavesItUntouched) {
    Pattern();
    // The reference is painted without Begin or End and read back before the next frame draws over
    // the same window.
    const Picture direct = Read();

    const Picture neutral = Frame(PostProcessProfile{}, [&] { Pattern(); });
    EXPECT_FALSE(began);
    EXPECT_FALSE(post.sceneTarget().valid());
    EXPECT_EQ(counters.buffersCreated, 0);
    EXPECT_EQ(counters.drawCalls, 0);
    // The comparison is exact, with no tolerance: even a plain copy through a target would already
    // have been seen in the counters above.
    EXPECT_EQ(neutral.bytes(), direct.bytes());
}

TEST_F(PostProcessTest, AnEffectComposesThroughItsOwnTargetAndEndsOnTheWindow) {
    PostProcessProfile profile;
    profile.vignette = 0.2f;
    // The first binding check has to run inside the callback, between Begin and End, because the
    // window is bound again once End returns.
    Frame(profile, [&] {
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), post.sceneTarget().framebuffer());
        EXPECT_NE(bound, 0);
        Pattern();
    });
    EXPECT_TRUE(began);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width_);
    EXPECT_EQ(viewport[3], height_);
    EXPECT_EQ(post.lastPasses(), 1);
}

TEST_F(PostProcessTest, TargetsAreMadeOnceAndAgainOnlyWhenTheSizeChanges) {
    PostProcessProfile profile;
    profile.bloom = 0.5f;
    profile.motionBlur = 0.5f;
    Frame(profile, [&] { Pattern(); });
    // The scene's target, the motion blur's and the two of the bloom.
    EXPECT_EQ(counters.buffersCreated, 4);
    for (int frame = 0; frame < 3; ++frame) {
        Frame(profile, [&] { Pattern(); });
        // Frame resets the counters on entry, so zero here speaks for this frame alone and not for
        // a sum over the loop.
        EXPECT_EQ(counters.buffersCreated, 0) << "frame " << frame;
    }
    EXPECT_EQ(post.lastPasses(), 7);
    counters.Reset();
    // Frame passes the window's size every time, so the smaller size has to go through Begin and
    // End directly, with the counters reset by hand. All four targets are then made again, not
    // just the scene's.
    post.Begin(profile, width_ / 2, height_ / 2, counters);
    post.End(FrameView{}, counters);
    EXPECT_EQ(counters.buffersCreated, 4);
    EXPECT_EQ(post.sceneTarget().width(), width_ / 2);
}

TEST_F(PostProcessTest, VignetteDarkensTheCornersAndNotTheCentre) {
    PostProcessProfile profile;
    profile.vignette = 0.5f;
    const Picture picture = Frame(profile, [&] { Flat(Color(0.6f, 0.6f, 0.6f, 1)); });
    const int grey = Byte(0.6f);
    EXPECT_NEAR(picture.At(width_ / 2, height_ / 2).g, grey, 1);
    // Naming std::pair in the first element gives the list its element type; the bare braces after
    // it are converted to that.
    for (const auto& [x, y] : {std::pair{0, 0}, {width_ - 1, 0}, {0, height_ - 1}, {width_ - 1, height_ - 1}}) {
        const Rgba corner = picture.At(x, y);
        // With a grey of 153 the corner must land between 54 and 99, so a vignette that is too
        // weak fails as well as one that blackens the corner.
        EXPECT_LT(corner.g, grey * 0.65) << x << "," << y;
        EXPECT_GT(corner.g, grey * 0.35) << x << "," << y;
    }
    // Darker the further out, along the diagonal.
    EXPECT_GT(picture.At(width_ / 4, height_ / 4).g, picture.At(width_ / 10, height_ / 10).g);
}

TEST_F(PostProcessTest, SaturationMovesColoursTowardTheirGrey) {
    struct Case {
        float saturation;
        float keep;  // how much of the difference from the grey stays
    };
    // The share kept is 1 + saturation. For red 0.6 the grey is about 0.428, so the three cases
    // expect about 109, 131 and 175. At 1.5 the blue still comes to about 22, so no channel is
    // clamped at zero and the formula holds unchanged.
    for (const Case c : {Case{-1.0f, 0.0f}, Case{-0.5f, 0.5f}, Case{0.5f, 1.5f}}) {
        PostProcessProfile profile;
        profile.saturation = c.saturation;
        const Color colour(0.6f, 0.4f, 0.2f, 1);
        const Picture picture = Frame(profile, [&] { Flat(colour); });
        // These are the Rec. 709 luma weights. They add up to 1, so a colour that is already grey
        // has itself as its luma.
        const float luma = 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
        const Rgba centre = picture.At(width_ / 2, height_ / 2);
        EXPECT_NEAR(centre.r, Byte(luma + (colour.r - luma) * c.keep), 2) << c.saturation;
        EXPECT_NEAR(centre.g, Byte(luma + (colour.g - luma) * c.keep), 2) << c.saturation;
        EXPECT_NEAR(centre.b, Byte(luma + (colour.b - luma) * c.keep), 2) << c.saturation;
    }
}

TEST_F(PostProcessTest, SaturationAtMinusOneTurnsEveryColourGrey) {
    PostProcessProfile profile;
    profile.saturation = -1.0f;
    const Picture picture = Frame(profile, [&] { Pattern(); });
    for (int y = 0; y < height_; y += 7) {
        for (int x = 0; x < width_; x += 5) {
            const Rgba p = picture.At(x, y);
            // ASSERT ends the test at the first bad pixel instead of reporting hundreds of them.
            ASSERT_NEAR(p.r, p.g, 1) << x << "," << y;
            ASSERT_NEAR(p.g, p.b, 1) << x << "," << y;
        }
    }
}

TEST_F(PostProcessTest, TintMultipliesEveryChannel) {
    PostProcessProfile profile;
    profile.tint = Color(0.5f, 1.0f, 0.25f, 1.0f);
    const Picture picture = Frame(profile, [&] { Flat(Color(0.8f, 0.6f, 0.4f, 1)); });
    for (const auto& [x, y] : {std::pair{width_ / 2, height_ / 2}, {width_ / 3, height_ / 5}}) {
        const Rgba p = picture.At(x, y);
        // The products are 0.8 * 0.5 = 0.4, 0.6 * 1 = 0.6 and 0.4 * 0.25 = 0.1. The last falls
        // about halfway between levels 25 and 26, so the tolerance of 1 is needed.
        EXPECT_NEAR(p.r, Byte(0.4f), 1);
        EXPECT_NEAR(p.g, Byte(0.6f), 1);
        EXPECT_NEAR(p.b, Byte(0.1f), 1);
    }
}

TEST_F(PostProcessTest, BloomSpreadsABrightSpotIntoItsDarkSurroundings) {
    const auto spot = [&] {
        Flat(Color(0.05f, 0.05f, 0.05f, 1));
        painter_->Fill(-0.1f, -0.06f, 0.1f, 0.06f, Color(1, 1, 1, 1));
    };
    // The reference goes through the chain too, so the difference between the two pictures comes
    // from the bloom and not from the extra pass.
    PostProcessProfile faint;
    faint.tint = Color(0.999f, 0.999f, 0.999f, 1);  // through the chain, without bloom
    const Picture plain = Frame(faint, spot);
    PostProcessProfile profile = faint;
    profile.bloom = 1.0f;
    const Picture bloomed = Frame(profile, spot);

    const int cx = width_ / 2;
    const int cy = height_ / 2;
    // Just outside the spot, on each side: lit by the bloom.
    for (const auto& [x, y] : {std::pair{cx + 16, cy}, {cx - 17, cy}, {cx, cy + 18}, {cx, cy - 18}}) {
        // The offsets are in pixels but the spot is sized relative to the window: it reaches width
        // / 20 to each side. At 340 pixels wide that is 17 columns, which would cover cx + 16, and
        // this check would fail first. The background itself is about 13.
        EXPECT_LT(plain.At(x, y).g, 20) << x << "," << y;
        EXPECT_GT(bloomed.At(x, y).g, plain.At(x, y).g + 12) << x << "," << y;
    }
    // Far away the dark stays dark.
    EXPECT_NEAR(bloomed.At(2, 2).g, plain.At(2, 2).g, 2);
    EXPECT_GE(bloomed.At(cx, cy).g, 250);
}

TEST_F(PostProcessTest, ChromaticAberrationSplitsRedOutwardAndBlueInward) {
    // A thin white line near the right edge, on black.
    const auto line = [&] {
        Flat(Color(0, 0, 0, 1));
        painter_->Fill(0.78f, -1.0f, 0.82f, 1.0f, Color(1, 1, 1, 1));
    };
    PostProcessProfile profile;
    profile.chromaticAberration = 1.0f;
    const Picture picture = Frame(profile, line);
    // Scans the right half of one row for the peak of a single channel. The strict comparison
    // keeps the leftmost column on a tie, and a row that is all black gives width_ / 2.
    const auto brightestColumn = [&](int channel, int y) {
        int best = 0;
        int bestValue = -1;
        for (int x = width_ / 2; x < width_; ++x) {
            const Rgba p = picture.At(x, y);
            const int v = channel == 0 ? p.r : channel == 1 ? p.g : p.b;
            if (v > bestValue) bestValue = v, best = x;
        }
        return best;
    };
    // Near the top the split is widest; in the middle row the line is only a little off the centre.
    const int top = height_ - 4;
    // The line stands right of the centre, so outward means a higher column. Green serves as the
    // reference between the other two.
    EXPECT_GT(brightestColumn(0, top), brightestColumn(1, top));
    EXPECT_LT(brightestColumn(2, top), brightestColumn(1, top));
    const int middle = height_ / 2;
    EXPECT_LE(std::abs(brightestColumn(0, middle) - brightestColumn(2, middle)),
              std::abs(brightestColumn(0, top) - brightestColumn(2, top)));
}

TEST_F(PostProcessTest, MotionBlurStreaksTheEdgesAndKeepsTheCentreSharp) {
    // Stripes everywhere: any blur shows.
    const auto stripes = [&] {
        Flat(Color(0.1f, 0.1f, 0.1f, 1));
        // Twenty stripes of 0.05 with gaps of 0.05 fill the range from -1 to 1 exactly.
        for (int i = 0; i < 20; ++i) {
            const float x = -1.0f + 0.1f * float(i);
            painter_->Fill(x, -1.0f, x + 0.05f, 1.0f, Color(0.9f, 0.9f, 0.9f, 1));
        }
    };
    PostProcessProfile faint;
    faint.tint = Color(0.999f, 0.999f, 0.999f, 1);
    const Picture sharp = Frame(faint, stripes);
    PostProcessProfile profile = faint;
    profile.motionBlur = 0.5f;
    const Picture blurred = Frame(profile, stripes);

    int centreChange = 0;
    int edgeChange = 0;
    for (int x = 0; x < width_; ++x) {
        for (int y = height_ / 2 - 10; y < height_ / 2 + 10; ++y) {
            // Both figures are the largest change found. That makes the centre strict, as no pixel
            // there may move by more than 2, while at the edge one strongly changed pixel is
            // enough.
            if (std::abs(x - width_ / 2) < 12) centreChange = std::max(centreChange, std::abs(blurred.At(x, y).g - sharp.At(x, y).g));
        }
        for (int y = 0; y < 10; ++y) edgeChange = std::max(edgeChange, std::abs(blurred.At(x, y).g - sharp.At(x, y).g));
    }
    EXPECT_LE(centreChange, 2);
    // Stripe and gap differ by 0.8, about 204 levels, so 60 asks for a good quarter of the full
    // contrast.
    EXPECT_GT(edgeChange, 60);
}

TEST_F(PostProcessTest, TheSpeedLookKeepsTheMiddleOfTheRoadAsItWas) {
    // The race's speed look at full weight.
    PostProcessProfile profile;
    profile.vignette = 0.35f;
    profile.chromaticAberration = 0.4f;
    profile.motionBlur = 0.5f;
    const Picture look = Frame(profile, [&] { Pattern(); });
    // End has left the window bound, so this paints straight over the processed picture, which was
    // already read into look.
    Pattern();
    const Picture direct = Read();
    for (int y = height_ / 2 - 15; y < height_ / 2 + 15; y += 3) {
        for (int x = width_ / 2 - 15; x < width_ / 2 + 15; x += 3) {
            const Rgba a = look.At(x, y);
            const Rgba b = direct.At(x, y);
            ASSERT_NEAR(a.r, b.r, 3) << x << "," << y;
            ASSERT_NEAR(a.g, b.g, 3) << x << "," << y;
            ASSERT_NEAR(a.b, b.b, 3) << x << "," << y;
        }
    }
    EXPECT_LT(look.At(1, 1).Sum(), direct.At(1, 1).Sum());
}

TEST_F(PostProcessTest, AScaledSceneHasItsEffectsAtItsOwnSizeAndOneFilteredCopyFillsTheWindow) {
    struct Case {
        const char* name;
        PostProcessProfile profile;
        // Equal to the passes in all three rows: the scene has a target of its own, every pass but
        // the last writes into another, and the last writes to the window.
        int targets;  // made on the first frame
        int passes;
    };
    PostProcessProfile speed;
    speed.vignette = 0.35f;
    speed.chromaticAberration = 0.4f;
    speed.motionBlur = 0.5f;
    PostProcessProfile faintTint;
    faintTint.tint = Color(0.999f, 0.999f, 0.999f, 1);
    const Case cases[] = {
        {"no effect: the scene is copied up", PostProcessProfile{}, 1, 1},
        {"a grade: composite, then the copy", faintTint, 2, 2},
        {"the speed look: motion blur, composite, copy", speed, 3, 3},
    };
    Pattern();
    const Picture direct = Read();
    for (const Case& c : cases) {
        // A new object for each case, so the first frame has to make its targets and the count
        // does not depend on the case before.
        GlPostProcess scaled;
        scaled.SetSceneScale(0.5f);
        counters.Reset();
        // At half scale Begin must report true even for the neutral profile, since the smaller
        // scene has to be brought up to the window's size.
        ASSERT_TRUE(scaled.Begin(c.profile, width_, height_, counters)) << c.name;
        EXPECT_EQ(scaled.sceneTarget().width(), width_ / 2) << c.name;
        Pattern();
        scaled.End(FrameView{}, counters);
        EXPECT_EQ(counters.buffersCreated, c.targets) << c.name;
        EXPECT_EQ(scaled.lastPasses(), c.passes) << c.name;
        // The second frame shows that the targets are kept, and it is the one that is read back
        // below.
        counters.Reset();
        scaled.Begin(c.profile, width_, height_, counters);
        Pattern();
        scaled.End(FrameView{}, counters);
        EXPECT_EQ(counters.buffersCreated, 0) << c.name;
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0) << c.name;
        const Picture picture = Read();
        // The bars fill the whole window where they stand at full size: the inner halves of the two
        // middle ones, below the white stripe, where neither the vignette nor the streaks reach.
        for (const int x : {width_ * 5 / 16, width_ * 11 / 16}) {
            // In the painter's coordinates the two points are at x = -0.375 and 0.375 and y =
            // -0.25. That is 0.125 from the nearest edge of a bar and 0.15 below the stripe, so
            // filtering at the edges does not reach them.
            const int y = height_ * 3 / 8;
            const Rgba a = picture.At(x, y);
            const Rgba b = direct.At(x, y);
            EXPECT_NEAR(a.r, b.r, 4) << c.name << " at " << x;
            EXPECT_NEAR(a.g, b.g, 4) << c.name << " at " << x;
            EXPECT_NEAR(a.b, b.b, 4) << c.name << " at " << x;
        }
    }
}

}  // namespace
