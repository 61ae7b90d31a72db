// The world text pass in a real GL context (SDL's offscreen driver): a frame is cleared by the test
// and drawn by the text pass alone, then read back.
#include "engine/render/gl/gl_text_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl_gl_window.h"
#include "engine/render/draw_registry.h"
#include "engine/render/font/true_type_font_metrics.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/world_text.h"


namespace engine {
namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr float kFieldOfView = 60.0f;

// The pixels a frame lit (red above half), their count and centre, rows from the top.
struct Ink {
    int count = 0;
    Vec2 centre{0};
};

// A flat quad that writes depth, standing in for the scene's geometry.
class Occluder {
public:
    Occluder()
        : program_("occluder",
                   "layout(location = 0) in vec3 aPosition;\nuniform mat4 uViewProjection;\n"
                   "void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }\n",
                   "out vec4 fragColor;\nvoid main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n") {
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(1, &buffer_);
    }
    ~Occluder() {
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vertexArray_);
    }
    // A square of side `size` across the view at depth z.
    void Draw(const Mat4& viewProjection, float z, float size) {
        const float h = 0.5f * size;
        const float corners[] = {-h, -h, z, -h, h, z, h, h, z, -h, -h, z, h, h, z, h, -h, z};
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        program_.Use();
        glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }

private:
    GlProgram program_;
    GLuint vertexArray_ = 0, buffer_ = 0;
};

class GlTextPassTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        window_ = new SdlGlWindow(settings);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    GlTextPassTest() {
        app.System<DrawRegistry>();
        SceneManager::Register("Main", "Scenes/Main", [](Scene&) {});
        SceneManager::LoadScene("Main");
        pass = std::make_unique<GlTextPass>();
    }

    // The camera at `eye` looking along +Z with world up, as the scene renderer fills it in.
    static FrameView ViewFrom(Vec3 eye, float farPlane = 100.0f) {
        FrameView view;
        view.view = glm::lookAtLH(eye, eye + Vec3(0, 0, 1), Vec3(0, 1, 0));
        view.projection = glm::perspectiveLH_NO(glm::radians(kFieldOfView), float(kWidth) / float(kHeight), 0.3f, farPlane);
        view.viewProjection = view.projection * view.view;
        view.cameraPosition = eye;
        view.farPlane = farPlane;
        view.fieldOfView = kFieldOfView;
        view.width = kWidth;
        view.height = kHeight;
        view.lighting.fog = false;
        view.hasCamera = true;
        return view;
    }

    // Where a world point lands, in pixels from the top-left.
    static Vec2 Project(const FrameView& view, Vec3 world) {
        const Vec4 clip = view.viewProjection * Vec4(world, 1);
        const Vec2 ndc = Vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
    }
    // Pixels per world unit across a plane `distance` ahead.
    static float PixelsPerUnit(float distance) {
        return 0.5f * kHeight / (distance * std::tan(glm::radians(0.5f * kFieldOfView)));
    }

    WorldText& MakeText(const char* text, Vec3 position, TextAnchor3D anchor = TextAnchor3D::MiddleCenter) {
        GameObject& object = GameObject::Create("label");
        object.transform().SetPosition(position);
        WorldText& label = object.AddComponent<WorldText>();
        label.SetText(text);
        label.characterSize = 0.3f;  // lines about 2 units tall
        label.bold = false;
        label.anchor = anchor;
        return label;
    }

    // Clears to black, lets `before` draw the scene's stand-in, then draws the text pass.
    template <class Before>
    void Render(const FrameView& view, Before&& before) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        before();
        counters.Reset();
        pass->Draw(view, counters);
        ReadFramePixels(kWidth, kHeight, pixels);
    }
    void Render(const FrameView& view) {
        Render(view, [] {});
    }

    const uint8_t* Pixel(int x, int y) const { return &pixels[(size_t(y) * kWidth + size_t(x)) * 4]; }
    Ink Lit() const {
        Ink ink;
        Vec2 sum(0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Pixel(x, y)[0] > 127) {
                    ++ink.count;
                    sum += Vec2(float(x) + 0.5f, float(y) + 0.5f);
                }
        if (ink.count) ink.centre = sum / float(ink.count);
        return ink;
    }

    static SdlGlWindow* window_;
    Application app;
    std::unique_ptr<GlTextPass> pass;
    FrameCounters counters;
    std::vector<uint8_t> pixels;
};

SdlGlWindow* GlTextPassTest::window_ = nullptr;

TEST_F(GlTextPassTest, DrawsATextWhereItsPositionProjects) {
    const FrameView view = ViewFrom(Vec3(0));
    for (const Vec3 position : {Vec3(0, 0, 10), Vec3(4, 2, 10), Vec3(-3, -1, 8)}) {
        WorldText& text = MakeText("HH", position);
        Render(view);
        const Ink ink = Lit();
        EXPECT_GT(ink.count, 40) << position.x;
        EXPECT_NEAR(ink.centre.x, Project(view, position).x, 2.0f) << position.x;
        EXPECT_NEAR(ink.centre.y, Project(view, position).y, 2.0f) << position.x;
        EXPECT_EQ(counters.drawCalls, 1);
        GameObject::DestroyImmediate(&text.gameObject());
    }
}

TEST_F(GlTextPassTest, LinesReadAlongLocalXAndStackDownLocalY) {
    const FrameView view = ViewFrom(Vec3(0));
    WorldText& text = MakeText("HHH\nH", Vec3(0, 0, 10), TextAnchor3D::UpperLeft);
    Render(view);
    const Vec2 origin = Project(view, Vec3(0, 0, 10));
    // The first line is the long one, right of the origin and below it; the short one is under it.
    int firstRowInk = -1, lastRowInk = -1;
    float longest = 0, lastWidth = 0;
    for (int y = 0; y < kHeight; ++y) {
        int left = kWidth, right = -1;
        for (int x = 0; x < kWidth; ++x)
            if (Pixel(x, y)[0] > 127) left = std::min(left, x), right = std::max(right, x);
        if (right < 0) continue;
        if (firstRowInk < 0) firstRowInk = y;
        lastRowInk = y;
        EXPECT_GE(left, int(origin.x) - 1) << "row " << y;
        if (y - firstRowInk < 4) longest = std::max(longest, float(right - left));
        lastWidth = float(right - left);
    }
    ASSERT_GE(firstRowInk, 0);
    EXPECT_GE(firstRowInk, int(origin.y));
    EXPECT_GT(longest, 2.5f * lastWidth) << "the long line is on top";
    EXPECT_GT(float(lastRowInk - firstRowInk), text.lineHeight() * PixelsPerUnit(10)) << "two lines of capitals";

    // Turned half a turn about its forward axis, the block hangs upside down above and left of the origin.
    text.transform().SetRotation(Quaternion::Euler(0, 0, 180));
    Render(view);
    const Ink turned = Lit();
    EXPECT_LT(turned.centre.x, origin.x - 3);
    EXPECT_LT(turned.centre.y, origin.y - 3);
}

TEST_F(GlTextPassTest, TextsShareOneDrawPerDepthMode) {
    const FrameView view = ViewFrom(Vec3(0));
    MakeText("A", Vec3(-3, 0, 10));
    MakeText("B", Vec3(0, 0, 12));
    WorldText& onTop = MakeText("C", Vec3(3, 0, 8));
    Render(view);
    EXPECT_EQ(counters.drawCalls, 1);
    onTop.alwaysOnTop = true;
    Render(view);
    EXPECT_EQ(counters.drawCalls, 2);
    EXPECT_EQ(counters.buffersCreated, 0);
}

TEST_F(GlTextPassTest, TheAnchorPutsItsPointOfTheBlockOnTheOrigin) {
    const FrameView view = ViewFrom(Vec3(0));
    const Vec3 origin(0, 0, 10);
    WorldText& text = MakeText("HH", origin);
    Render(view);
    const Vec2 centred = Lit().centre;
    // The block is the line's advance wide and one line tall.
    const TrueTypeFontMetrics metrics;
    const float em = text.lineHeight() / metrics.LineHeight(1.0f);
    const Vec2 block = Vec2(metrics.MeasureWidth("HH", em, FontStyle::Normal), text.lineHeight()) * PixelsPerUnit(10);
    for (int index = 0; index < 9; ++index) {
        text.anchor = static_cast<TextAnchor3D>(index);
        Render(view);
        const Vec2 pivot = WorldText::AnchorPivot(text.anchor);
        // Moving the pivot right moves the ink left; moving it up moves the ink down the screen.
        const Vec2 expected = centred + Vec2((0.5f - pivot.x) * block.x, (pivot.y - 0.5f) * block.y);
        const Ink ink = Lit();
        EXPECT_NEAR(ink.centre.x, expected.x, 1.5f) << "anchor " << index;
        EXPECT_NEAR(ink.centre.y, expected.y, 1.5f) << "anchor " << index;
    }
}

TEST_F(GlTextPassTest, AlwaysOnTopShowsThroughWhatIsInFront) {
    const FrameView view = ViewFrom(Vec3(0));
    WorldText& text = MakeText("\u2588", Vec3(0, 0, 10));  // a full block of ink
    const Vec2 centre = Project(view, Vec3(0, 0, 10));
    Occluder occluder;
    const auto wall = [&] { occluder.Draw(view.viewProjection, 5.0f, 4.0f); };
    Render(view, wall);
    const uint8_t* hidden = Pixel(int(centre.x), int(centre.y));
    EXPECT_EQ(hidden[0], 0);
    EXPECT_EQ(hidden[1], 255) << "the text is behind the wall";

    text.alwaysOnTop = true;
    Render(view, wall);
    const uint8_t* shown = Pixel(int(centre.x), int(centre.y));
    EXPECT_EQ(shown[0], 255);
    EXPECT_EQ(shown[2], 255);

    // Behind the text the wall stays hidden where the ink is.
    text.alwaysOnTop = false;
    Render(view, [&] { occluder.Draw(view.viewProjection, 15.0f, 40.0f); });
    EXPECT_EQ(Pixel(int(centre.x), int(centre.y))[0], 255);
}

TEST_F(GlTextPassTest, TextsBehindTheCameraOrBeyondTheFarPlaneAreNotDrawn) {
    const struct {
        Vec3 position;
        float farPlane;
    } table[] = {{{0, 0, -10}, 100}, {{0, 0, 150}, 100}, {{0, 0, 10}, 5}};
    for (const auto& row : table) {
        WorldText& text = MakeText("HH", row.position);
        Render(ViewFrom(Vec3(0), row.farPlane));
        EXPECT_EQ(Lit().count, 0) << row.position.z;
        EXPECT_EQ(counters.drawCalls, 0) << row.position.z;
        GameObject::DestroyImmediate(&text.gameObject());
    }
}

TEST_F(GlTextPassTest, FacingTheCameraTurnsAnEdgeOnTextAboutItsUpAxis) {
    const FrameView view = ViewFrom(Vec3(0));
    WorldText& text = MakeText("HH", Vec3(0, 0, 10));
    text.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Render(view);
    EXPECT_LT(Lit().count, 5) << "edge on";
    text.faceCamera = true;
    Render(view);
    const Ink facing = Lit();
    EXPECT_GT(facing.count, 40);
    EXPECT_NEAR(facing.centre.x, kWidth / 2.0f, 2.0f);

    // Turned away, it still reads left to right: the top of "L" is its stem, on the left.
    text.SetText("L");
    text.characterSize = 0.6f;
    text.transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Render(view);
    const Ink turned = Lit();
    ASSERT_GT(turned.count, 40);
    int top = 0;
    while (top < kHeight && [&] {
        for (int x = 0; x < kWidth; ++x)
            if (Pixel(x, top)[0] > 127) return false;
        return true;
    }())
        ++top;
    float stem = 0;
    int stemPixels = 0;
    for (int y = top; y < top + 3; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Pixel(x, y)[0] > 127) stem += float(x), ++stemPixels;
    ASSERT_GT(stemPixels, 0);
    EXPECT_LT(stem / float(stemPixels), turned.centre.x - 1.0f);
}

TEST_F(GlTextPassTest, FogsLikeTheScene) {
    FrameView view = ViewFrom(Vec3(0));
    view.lighting.fog = true;
    view.lighting.fogColor = Color(0, 0, 1, 1);
    view.lighting.fogStart = 5;
    view.lighting.fogEnd = 15;  // the text at 10 is halfway into the fog
    MakeText("\u2588", Vec3(0, 0, 10));
    Render(view);
    const Vec2 centre = Project(view, Vec3(0, 0, 10));
    const uint8_t* pixel = Pixel(int(centre.x), int(centre.y));
    EXPECT_NEAR(pixel[0], 128, 8);
    EXPECT_NEAR(pixel[2], 255, 2);
}

TEST_F(GlTextPassTest, ASteadyTextIsLaidOutOnceAndMakesNoBuffers) {
    const FrameView view = ViewFrom(Vec3(0));
    WorldText& text = MakeText("1st", Vec3(0, 0, 10));
    Render(view);
    const uint64_t layouts = pass->layoutsDone();
    for (int frame = 0; frame < 3; ++frame) {
        Render(view);
        EXPECT_EQ(pass->layoutsDone(), layouts);
        EXPECT_EQ(counters.buffersCreated, 0);
    }
    text.SetText("2nd");
    Render(view);
    EXPECT_EQ(pass->layoutsDone(), layouts + 1);
    text.characterSize = 0.5f;
    Render(view);
    EXPECT_EQ(pass->layoutsDone(), layouts + 2);

    // A glyph that was never warmed is packed and only its rows go up.
    text.SetText("\u03A9");
    Render(view);
    EXPECT_GT(Lit().count, 20);
    EXPECT_GT(pass->atlasTexture().rowsUploaded(), 0);
    EXPECT_LT(pass->atlasTexture().rowsUploaded(), pass->atlasTexture().height() / 4);
    EXPECT_EQ(counters.buffersCreated, 0);
}

}  // namespace
}  // namespace engine
