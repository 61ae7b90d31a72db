// The interface drawn over the picture on a real GL context: images, fills, nine slices, groups, order,
// glows, real type and its missing-glyph box, world-space canvases, and what a frame of it costs.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>


#include "engine/render/font/glyph_atlas.h"
#include "engine/render/font/true_type_font_metrics.h"
#include "engine/render/gl/gl_ui_pass.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "gl_scene_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using render_gl_test::Brightness;
using render_gl_test::Near;
using render_gl_test::Rgb;
using render_gl_test::ToRgb;

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};

class UiPassTest : public render_gl_test::GlSceneTest {
protected:
    engine::Canvas& MakeCanvas(int order = 0) {
        engine::GameObject& object = engine::CreateUIObject("Canvas" + std::to_string(order));
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.SetSortingOrder(order);
        return canvas;
    }

    // A rectangle of `size` pixels whose lower-left corner is at `corner` (pixels from the screen's
    // lower-left), under `parent`.
    static engine::GameObject& Place(engine::GameObject& parent, const std::string& name, Vec2 corner, Vec2 size) {
        engine::GameObject& object = engine::CreateUIChild(parent, name);
        auto& rect = engine::RectTransform::Of(object);
        rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect.SetPivot(Vec2(0.0f));
        rect.SetAnchoredPosition(corner);
        rect.SetSizeDelta(size);
        return object;
    }

    static engine::Image& MakeImage(engine::GameObject& parent, Vec2 corner, Vec2 size, Color color,
                                    const char* sprite = nullptr) {
        auto& image = Place(parent, "Image", corner, size).AddComponent<engine::Image>();
        image.SetColor(color);
        if (sprite) image.SetSprite(engine::BuiltinSprites::Get(sprite));
        return image;
    }

    static engine::Text& MakeText(engine::GameObject& parent, Vec2 corner, Vec2 size, const std::string& value,
                                  int fontSize = 20) {
        auto& text = Place(parent, "Text", corner, size).AddComponent<engine::Text>();
        text.SetFontSize(fontSize);
        text.SetColor(Color::white());
        text.SetText(value);
        return text;
    }

    Rgb Sky() const { return ToRgb(engine::kDefaultSkyColor); }

    // Pixels that differ from the sky by more than a faint edge, inside [lo, hi) and outside it.
    struct Count {
        int inside = 0, outside = 0;
    };
    Count Marked(Vec2 lo, Vec2 hi) const {
        Count count;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (Near(At(x, y), Sky(), 24)) continue;
                const bool in = x >= lo.x && x < hi.x && y >= lo.y && y < hi.y;
                (in ? count.inside : count.outside)++;
            }
        }
        return count;
    }
};

TEST_F(UiPassTest, TheRendererMeasuresTextWithTheFacesItDrawsUntilItGoes) {
    // DejaVu's "W" is wider than the approximation's 0.55 em, its "i" narrower.
    const engine::FontMetrics& metrics = engine::FontMetrics::Current();
    EXPECT_GT(metrics.Advance(U'W', 100, engine::FontStyle::Normal), 60.0f);
    EXPECT_LT(metrics.Advance(U'i', 100, engine::FontStyle::Normal), 40.0f);
    EXPECT_LT(metrics.Kerning(U'A', U'V', 100, engine::FontStyle::Normal), 0.0f) << "kerned";
    app_.reset();
    EXPECT_EQ(engine::FontMetrics::Current().Advance(U'W', 100, engine::FontStyle::Normal),
              100 * engine::ApproximateFontMetrics::kAdvanceEm);
}

TEST_F(UiPassTest, ImagesCoverTheirRectanglesInTheirColour) {
    engine::Canvas& canvas = MakeCanvas();
    MakeImage(canvas.gameObject(), Vec2(8, 8), Vec2(20, 12), kRed);
    // The rounded panel's centre is its colour; its sliced corners keep their curve at this size.
    engine::Image& panel = MakeImage(canvas.gameObject(), Vec2(34, 30), Vec2(26, 26), kBlue, "panel");
    panel.SetType(engine::ImageType::Sliced);
    DrawFrame();
    EXPECT_TRUE(Near(At(17, 13), ToRgb(kRed))) << At(17, 13);
    EXPECT_TRUE(Near(At(8, 8), ToRgb(kRed))) << At(8, 8);
    EXPECT_TRUE(Near(At(27, 19), ToRgb(kRed))) << At(27, 19);
    EXPECT_TRUE(Near(At(28, 13), Sky())) << At(28, 13);
    EXPECT_TRUE(Near(At(17, 20), Sky())) << At(17, 20);
    EXPECT_TRUE(Near(At(47, 43), ToRgb(kBlue), 6)) << At(47, 43);
    EXPECT_TRUE(Near(At(34, 30), Sky(), 40)) << "a rounded corner is cut off: " << At(34, 30);
    EXPECT_EQ(renderer().counters().uiDrawCalls, 1);
}

TEST_F(UiPassTest, FilledImagesShowTheirShare) {
    struct Case {
        engine::FillMethod method;
        int origin;
        float amount;
        Vec2 shown, hidden;  // a pixel inside the shown part and one in the rest
    };
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0, 0.25f, {12, 30}, {40, 30}},
        {engine::FillMethod::Horizontal, 1, 0.25f, {52, 30}, {20, 30}},
        {engine::FillMethod::Vertical, 0, 0.5f, {30, 15}, {30, 45}},
        // A quarter clockwise from the top: the upper right.
        {engine::FillMethod::Radial360, int(engine::Origin360::Top), 0.25f, {45, 45}, {18, 18}},
    };
    engine::Canvas& canvas = MakeCanvas();
    engine::Image& image = MakeImage(canvas.gameObject(), Vec2(4, 4), Vec2(56, 56), kRed);
    image.SetType(engine::ImageType::Filled);
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        DrawFrame();
        EXPECT_TRUE(Near(AtScreenPoint({c.shown.x, c.shown.y, 0}), ToRgb(kRed))) << int(c.method) << " " << c.origin;
        EXPECT_TRUE(Near(AtScreenPoint({c.hidden.x, c.hidden.y, 0}), Sky())) << int(c.method) << " " << c.origin;
    }
}

TEST_F(UiPassTest, CanvasGroupsFadeWhatIsBelowThem) {
    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& panel = Place(canvas.gameObject(), "Panel", Vec2(0), Vec2(64, 64));
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    MakeImage(panel, Vec2(10, 10), Vec2(40, 40), kRed);

    group.SetAlpha(0.0f);
    DrawFrame();
    // Faded out, the panel leaves the picture as it was.
    for (int y = 0; y < kSize; y += 7)
        for (int x = 0; x < kSize; x += 7) EXPECT_TRUE(Near(At(x, y), Sky(), 1)) << x << "," << y;

    group.SetAlpha(0.5f);
    DrawFrame();
    const Rgb half = At(30, 30);
    const Rgb expected{(ToRgb(kRed).r + Sky().r) / 2, (ToRgb(kRed).g + Sky().g) / 2, (ToRgb(kRed).b + Sky().b) / 2};
    EXPECT_TRUE(Near(half, expected, 4)) << half << " against " << expected;
}

TEST_F(UiPassTest, HigherSortingOrderDrawsOnTopWhateverTheOrderOfMaking) {
    engine::Canvas& front = MakeCanvas(5);
    MakeImage(front.gameObject(), Vec2(20, 20), Vec2(20, 20), kBlue);
    engine::Canvas& back = MakeCanvas(1);
    MakeImage(back.gameObject(), Vec2(10, 10), Vec2(40, 40), kRed);
    DrawFrame();
    EXPECT_TRUE(Near(At(30, 30), ToRgb(kBlue))) << At(30, 30);
    EXPECT_TRUE(Near(At(12, 12), ToRgb(kRed))) << At(12, 12);
    // Two screen-space canvases are still one draw.
    EXPECT_EQ(renderer().counters().uiDrawCalls, 1);
}

TEST_F(UiPassTest, AMaterialGlowsInItsColour) {
    engine::Canvas& canvas = MakeCanvas();
    engine::Image& image = MakeImage(canvas.gameObject(), Vec2(10, 10), Vec2(40, 40), Color{0, 0, 0, 1});
    auto material = std::make_shared<engine::Material>("Glow", Color{0.0f, 0.8f, 0.0f, 1.0f});
    image.SetMaterial(material);
    DrawFrame();
    EXPECT_TRUE(Near(At(30, 30), Rgb{0, 204, 0})) << At(30, 30);
    // Recolouring the material is drawn at once, without touching the image.
    material->SetColor(Color{0.8f, 0.0f, 0.0f, 1.0f});
    DrawFrame();
    EXPECT_TRUE(Near(At(30, 30), Rgb{204, 0, 0})) << At(30, 30);
}

TEST_F(UiPassTest, TextIsDrawnInsideItsRectangleOnly) {
    engine::Canvas& canvas = MakeCanvas();
    engine::Text& text = MakeText(canvas.gameObject(), Vec2(6, 20), Vec2(52, 26), "Play", 20);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    DrawFrame();
    const Count count = Marked(Vec2(6, 20), Vec2(58, 46));
    EXPECT_GT(count.inside, 40) << "the word draws its strokes";
    EXPECT_EQ(count.outside, 0);
    // The strokes lie where the layout measured the line: centred, as wide as measured.
    const float width = text.layout().lines.at(0).width;
    int left = kSize, right = -1;
    for (int y = 20; y < 46; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (Near(At(x, y), Sky(), 24)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_NEAR(float(right - left + 1), width, 3.0f);
    EXPECT_NEAR(0.5f * float(left + right + 1), 32.0f, 2.0f);
}

TEST_F(UiPassTest, RichTextDrawsEachRunInItsOwnColourSizeAndWeight) {
    engine::Canvas& canvas = MakeCanvas();
    MakeText(canvas.gameObject(), Vec2(2, 28), Vec2(60, 36), "<color=#ff2020>I</color><size=28>I</size>", 14);
    MakeText(canvas.gameObject(), Vec2(2, 2), Vec2(60, 24), "I<b>I</b>", 20);
    DrawFrame();
    // Each run's strokes: the reddest and brightest pixels of each half of a line, and how far up
    // strokes reach.
    struct Strokes {
        int red = 0, white = 0, top = -1, columns = 0;
    };
    auto strokes = [&](int left, int right, int bottom, int top) {
        Strokes s;
        for (int x = left; x < right; ++x) {
            bool column = false;
            for (int y = bottom; y < top; ++y) {
                const Rgb c = At(x, y);
                const bool red = c.r > 200 && c.g < 90 && c.b < 90;
                const bool white = c.r > 200 && c.g > 200 && c.b > 200;
                s.red += red;
                s.white += white;
                if (red || white) {
                    s.top = std::max(s.top, y);
                    column = true;
                }
            }
            s.columns += column;
        }
        return s;
    };
    // The first line: a red small I, then a white I twice as tall.
    const int split = 2 + int(engine::FontMetrics::Current().Advance(U'I', 14, engine::FontStyle::Normal)) + 1;
    const Strokes small = strokes(2, split, 28, 64), large = strokes(split, 62, 28, 64);
    EXPECT_GT(small.red, 3);
    EXPECT_EQ(small.white, 0);
    EXPECT_GT(large.white, 10);
    EXPECT_EQ(large.red, 0);
    EXPECT_GT(large.top, small.top) << "the larger I stands taller";
    // The second line: the bold I has the wider stroke.
    const int boldSplit = 2 + int(engine::FontMetrics::Current().Advance(U'I', 20, engine::FontStyle::Normal)) + 1;
    const Strokes regular = strokes(2, boldSplit, 2, 26), bold = strokes(boldSplit, 62, 2, 26);
    EXPECT_GT(bold.columns, regular.columns) << "regular " << regular.columns << ", bold " << bold.columns;
}

TEST_F(UiPassTest, AGlyphTheFontLacksDrawsAsItsBox) {
    engine::Canvas& canvas = MakeCanvas();
    // A code point of the private use area, which no font of the system has.
    engine::Text& text = MakeText(canvas.gameObject(), Vec2(10, 10), Vec2(44, 44), "\xEE\x80\x80", 32);
    DrawFrame();
    const Count box = Marked(Vec2(10, 10), Vec2(54, 54));
    EXPECT_GT(box.inside, 20) << "the missing glyph shows its box";
    EXPECT_EQ(box.outside, 0);
    // And the box is an outline: its middle is empty.
    const engine::AtlasGlyph& glyph = engine::GlyphAtlas::Shared().Glyph(engine::FontStyle::Normal, U'\uE000');
    EXPECT_EQ(glyph.glyphIndex, 0);
    const float middleX = 10.0f + 32.0f * 0.5f * (glyph.planeMin.x + glyph.planeMax.x);
    const float baseline = 10.0f + text.layout().lines.at(0).baseline;
    const float middleY = baseline + 32.0f * 0.5f * (glyph.planeMin.y + glyph.planeMax.y);
    EXPECT_TRUE(Near(AtScreenPoint({middleX, middleY, 0}), Sky(), 24)) << AtScreenPoint({middleX, middleY, 0});
}

TEST_F(UiPassTest, AWorldSpaceCanvasIsDrawnWithTheCamera) {
    MakeCamera(engine::Vec3(0, 0, -10), engine::Vec3(0));
    engine::GameObject& object = engine::CreateUIObject("WorldCanvas");
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    auto& rect = engine::RectTransform::Of(object);
    rect.SetSizeDelta(Vec2(2, 2));
    object.transform().SetPosition(engine::Vec3(1.5f, 0, 0));
    auto& image = engine::CreateUIChild(object, "Image").AddComponent<engine::Image>();
    engine::RectTransform::Of(image.gameObject()).StretchToParent();
    image.SetColor(kRed);
    DrawFrame();
    const engine::Vec3 centre = engine::Camera::main()->WorldToScreenPoint(engine::Vec3(1.5f, 0, 0));
    EXPECT_TRUE(Near(AtScreenPoint(centre), ToRgb(kRed))) << AtScreenPoint(centre);
    const engine::Vec3 left = engine::Camera::main()->WorldToScreenPoint(engine::Vec3(-1.5f, 0, 0));
    EXPECT_FALSE(Near(AtScreenPoint(left), ToRgb(kRed), 40)) << AtScreenPoint(left);
}

class ClickCounter : public engine::Behaviour {
public:
    void Count() { ++clicks; }
    int clicks = 0;
};

// The mouse's left button at a pixel of the window (x from the left, y from the top), through SDL.
void PushMouse(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

TEST_F(UiPassTest, ButtonsAndSwitchesDarkenWhileHeldWhereTheyAreDrawn) {
    engine::Canvas& canvas = MakeCanvas();
    engine::Image& buttonImage = MakeImage(canvas.gameObject(), Vec2(4, 34), Vec2(26, 26), Color::white(), "panel");
    auto& button = buttonImage.gameObject().AddComponent<engine::Button>();
    auto& counter = buttonImage.gameObject().AddComponent<ClickCounter>();
    button.onClick.AddListener(engine::Callback<void()>(&counter, &ClickCounter::Count));
    engine::Image& box = MakeImage(canvas.gameObject(), Vec2(34, 34), Vec2(26, 26), Color::white());
    auto& toggle = box.gameObject().AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&box);

    struct Case {
        const char* name;
        int x, y;  // window pixels, from the top
    };
    for (const Case& c : {Case{"button", 17, 17}, Case{"switch", 47, 17}}) {
        DrawFrame();
        const Rgb idle = At(c.x, kSize - 1 - c.y);
        PushMouse(true, c.x, c.y);
        DrawFrame();
        const Rgb held = At(c.x, kSize - 1 - c.y);
        PushMouse(false, c.x, c.y);
        DrawFrame();
        const Rgb released = At(c.x, kSize - 1 - c.y);
        EXPECT_LT(Brightness(held) + 60, Brightness(idle)) << c.name << ": " << held << " against " << idle;
        EXPECT_TRUE(Near(released, idle)) << c.name << ": " << released;
    }
    // The presses drawn on them are the ones they took.
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(toggle.isOn());
}

TEST_F(UiPassTest, ASteadyInterfaceIsAFewDrawsAndMakesNothingNew) {
    engine::Canvas& canvas = MakeCanvas();
    // A row of icons with their labels beside them, as a display lays out: nothing overlaps anything
    // of the other kind, so every picture goes in one draw and every glyph in another.
    for (int i = 0; i < 10; ++i) {
        MakeImage(canvas.gameObject(), Vec2(1, float(i * 6)), Vec2(5, 5), kRed, i % 2 ? "circle" : "panel");
        MakeText(canvas.gameObject(), Vec2(8, float(i * 6)), Vec2(54, 6), "Lap " + std::to_string(i), 5);
    }
    DrawFrame();
    DrawFrame();
    const engine::FrameCounters& counters = renderer().counters();
    EXPECT_EQ(counters.uiDrawCalls, 2);
    EXPECT_EQ(counters.buffersCreated, 0);
    EXPECT_EQ(counters.textureUploads, 0) << "the engine's sprites and ASCII glyphs are packed when the pass is made";
}

TEST_F(UiPassTest, WhatOverlapsKeepsItsOrderAcrossDraws) {
    engine::Canvas& canvas = MakeCanvas();
    // A panel, a word on it, a badge over half the word, and a caption on the badge.
    MakeImage(canvas.gameObject(), Vec2(0, 0), Vec2(64, 64), kRed);
    MakeText(canvas.gameObject(), Vec2(2, 8), Vec2(60, 48), "III", 40);
    MakeImage(canvas.gameObject(), Vec2(32, 0), Vec2(32, 64), kBlue);
    auto& caption = MakeText(canvas.gameObject(), Vec2(32, 8), Vec2(32, 48), "I", 40);
    caption.SetColor(Color{0.1f, 0.9f, 0.1f, 1.0f});
    DrawFrame();
    int white = 0, green = 0, whiteOverBlue = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = At(x, y);
            const bool isWhite = c.r > 220 && c.g > 220 && c.b > 220;
            white += isWhite && x < 30;
            whiteOverBlue += isWhite && x >= 34;
            green += c.g > 200 && c.r < 60 && c.b < 60;
        }
    }
    EXPECT_GT(white, 30) << "the word shows on the panel";
    EXPECT_EQ(whiteOverBlue, 0) << "the badge covers the word's other half";
    EXPECT_GT(green, 30) << "the badge's caption is drawn over the badge";
    EXPECT_GE(renderer().counters().uiDrawCalls, 4);
}

}  // namespace
