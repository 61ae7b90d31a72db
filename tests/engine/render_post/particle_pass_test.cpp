// The particle pass on a real GL context: particles drawn where the camera sees them, blended as
// their systems ask, stretched along their velocity, hidden behind nearer surfaces, fogged like the
// scene, and drawn from one buffer that stops growing.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/gl/gl_particle_pass.h"
#include "engine/render/gl/gl_particle_textures.h"
#include "engine/render/particle_system.h"
#include "gl_test_window.h"

namespace {

using engine::BlendMode;
using engine::Color;
using engine::FrameCounters;
using engine::FrameView;
using engine::GameObject;
using engine::GlParticlePass;
using engine::ParticleRenderMode;
using engine::ParticleSystem;
using engine::Vec3;
using engine::Vec4;
using render_post_test::GlTest;
using render_post_test::Picture;
using render_post_test::Rgba;

const Color kBackground(0.2f, 0.2f, 0.6f, 1.0f);

class ParticlePassTest : public GlTest {
protected:
    ParticlePassTest() {
        engine::SceneManager::Register("Main", "Scenes/Main", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Main");
        // The camera 10 m behind the origin, looking down +Z.
        const Vec3 eye(0.0f, 0.0f, -10.0f);
        view.view = glm::lookAtLH(eye, Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
        view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), float(width_) / float(height_), 0.3f, 2000.0f);
        view.viewProjection = view.projection * view.view;
        view.cameraPosition = eye;
        view.width = width_;
        view.height = height_;
        view.hasCamera = true;
        view.lighting.fog = false;
    }

    // A system that emits on demand only: particles appear at its object's position, still unless
    // `speed` sends them along the object's forward.
    ParticleSystem& System(Vec3 position, Color color, float size, BlendMode blend = BlendMode::Alpha) {
        GameObject& object = GameObject::Create("Particles");
        object.SetActive(false);
        object.transform().SetPosition(position);
        auto& system = object.AddComponent<ParticleSystem>();
        system.main.playOnAwake = false;
        system.main.startSpeed = 0.0f;
        system.main.startSize = size;
        system.main.startColor = color;
        system.main.startLifetime = 100.0f;
        system.main.maxParticles = 512;
        system.shape.shape = engine::ParticleShape::Point;
        system.rendering.blend = blend;
        object.SetActive(true);
        return system;
    }

    // The pixel a world point falls on.
    std::pair<int, int> PixelOf(Vec3 world) const {
        const Vec4 clip = view.viewProjection * Vec4(world, 1.0f);
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * float(width_);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * float(height_);
        return {int(x), int(y)};
    }

    Picture Frame() {
        painter_->Clear(kBackground);
        glDepthMask(GL_FALSE);
        counters.Reset();
        pass->Draw(view, counters);
        return Read();
    }

    // How many pixels in a row (dx, dy = 1, 0) or column (0, 1) through (x, y) differ from the
    // background.
    static int Extent(const Picture& picture, int x, int y, int dx, int dy) {
        const Rgba bg = picture.At(0, 0);
        int count = 0;
        for (int i = -200; i <= 200; ++i) {
            const int px = x + i * dx;
            const int py = y + i * dy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) continue;
            const Rgba p = picture.At(px, py);
            if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 6) ++count;
        }
        return count;
    }

    engine::Application app;
    FrameView view;
    FrameCounters counters;
    std::unique_ptr<GlParticlePass> pass = std::make_unique<GlParticlePass>();
};

TEST_F(ParticlePassTest, AParticleChangesThePixelsWhereItStandsAndNowhereElse) {
    struct Case {
        Vec3 position;
        BlendMode blend;
        Color color;
        Rgba expected;  // at the particle's centre
    };
    const Case cases[] = {
        // Opaque red over the blue: red.
        {Vec3(0.0f), BlendMode::Alpha, Color(1.0f, 0.0f, 0.0f, 1.0f), {255, 0, 0, 0}},
        // Half see-through: half of each.
        {Vec3(1.5f, 2.0f, 0.0f), BlendMode::Alpha, Color(1.0f, 0.0f, 0.0f, 0.5f), {153, 26, 77, 0}},
        // Additive: the light adds to what is there.
        {Vec3(-1.0f, -3.0f, 2.0f), BlendMode::Additive, Color(0.5f, 0.5f, 0.2f, 1.0f), {179, 179, 204, 0}},
        // An opaque blend draws as alpha.
        {Vec3(0.5f, 1.0f, 0.0f), BlendMode::Opaque, Color(0.0f, 1.0f, 0.0f, 1.0f), {0, 255, 0, 0}},
    };
    const Picture empty = Frame();
    for (const Case& c : cases) {
        ParticleSystem& system = System(c.position, c.color, 1.5f, c.blend);
        system.Emit(1);
        const Picture picture = Frame();
        const auto [x, y] = PixelOf(c.position);
        const Rgba at = picture.At(x, y);
        EXPECT_NEAR(at.r, c.expected.r, 4) << x << "," << y;
        EXPECT_NEAR(at.g, c.expected.g, 4) << x << "," << y;
        EXPECT_NEAR(at.b, c.expected.b, 4) << x << "," << y;
        // Well away from it the background is untouched.
        const int away = x < width_ / 2 ? width_ - 3 : 2;
        EXPECT_EQ(picture.At(away, y).Sum(), empty.At(away, y).Sum());
        EXPECT_EQ(counters.particles, 1);
        system.Clear();
    }
}

TEST_F(ParticlePassTest, AdditiveParticlesOnlyBrighten) {
    ParticleSystem& system = System(Vec3(0.0f), Color(0.3f, 0.1f, 0.0f, 1.0f), 3.0f, BlendMode::Additive);
    system.Emit(1);
    const Picture picture = Frame();
    const auto [x, y] = PixelOf(Vec3(0.0f));
    const Rgba bg = picture.At(0, 0);
    for (int dx = -20; dx <= 20; dx += 4) {
        const Rgba p = picture.At(x + dx, y);
        EXPECT_GE(p.r, bg.r);
        EXPECT_GE(p.g, bg.g);
        EXPECT_EQ(p.b, bg.b);
    }
    EXPECT_GT(picture.At(x, y).r, bg.r + 60);
}

TEST_F(ParticlePassTest, AStretchedParticleIsLongerAlongItsVelocityThanAcross) {
    struct Case {
        Vec3 forward;  // the direction the particle flies
        bool longerAcrossTheScreen;
    };
    for (const Case c : {Case{Vec3(1.0f, 0.0f, 0.0f), true}, Case{Vec3(0.0f, 1.0f, 0.0f), false},
                         Case{Vec3(0.6f, 0.0f, 0.8f), true}}) {
        ParticleSystem& system = System(Vec3(0.0f), Color(1, 1, 1, 1), 0.5f);
        system.transform().SetForward(c.forward);
        system.main.startSpeed = 20.0f;
        system.rendering.mode = ParticleRenderMode::Stretched;
        system.rendering.lengthScale = 2.0f;
        system.rendering.velocityScale = 0.1f;
        system.Emit(1);
        const Picture picture = Frame();
        const auto [x, y] = PixelOf(Vec3(0.0f));
        const int across = Extent(picture, x, y, 1, 0);
        const int down = Extent(picture, x, y, 0, 1);
        EXPECT_GT(std::min(across, down), 2);
        if (c.longerAcrossTheScreen) {
            EXPECT_GT(across, 2 * down) << across << " x " << down;
        } else {
            EXPECT_GT(down, 2 * across) << across << " x " << down;
        }
        engine::Object::DestroyImmediate(&system.gameObject());
    }

    // The same particle as a billboard is as wide as it is high.
    ParticleSystem& square = System(Vec3(0.0f), Color(1, 1, 1, 1), 2.0f);
    square.main.startSpeed = 20.0f;
    square.transform().SetForward(Vec3(1.0f, 0.0f, 0.0f));
    square.Emit(1);
    const Picture picture = Frame();
    const auto [x, y] = PixelOf(Vec3(0.0f));
    EXPECT_NEAR(Extent(picture, x, y, 1, 0), Extent(picture, x, y, 0, 1), 2);
}

TEST_F(ParticlePassTest, AlphaSystemsDrawBackToFrontWhateverTheirOrder) {
    for (const bool nearFirst : {true, false}) {
        // Both opaque, overlapping on the screen: the near one must cover the far one.
        ParticleSystem* nearSystem = nullptr;
        ParticleSystem* farSystem = nullptr;
        if (nearFirst) nearSystem = &System(Vec3(0.0f, 0.0f, -2.0f), Color(0, 1, 0, 1), 1.0f);
        farSystem = &System(Vec3(0.0f, 0.0f, 5.0f), Color(1, 0, 0, 1), 3.0f);
        if (!nearFirst) nearSystem = &System(Vec3(0.0f, 0.0f, -2.0f), Color(0, 1, 0, 1), 1.0f);
        nearSystem->Emit(1);
        farSystem->Emit(1);
        const Picture picture = Frame();
        const auto [x, y] = PixelOf(Vec3(0.0f));
        EXPECT_GT(picture.At(x, y).g, 240) << nearFirst;
        EXPECT_LT(picture.At(x, y).r, 15) << nearFirst;
        engine::Object::DestroyImmediate(&nearSystem->gameObject());
        engine::Object::DestroyImmediate(&farSystem->gameObject());
    }
}

TEST_F(ParticlePassTest, ParticlesBehindTheSceneAreHidden) {
    ParticleSystem& system = System(Vec3(0.0f, 0.0f, 5.0f), Color(1, 0, 0, 1), 4.0f);
    system.Emit(1);
    painter_->Clear(kBackground);
    // A wall across the left half, between the camera and the particle (NDC depth of 0.9 is ~3 m away).
    painter_->Fill(-1.0f, -1.0f, 0.0f, 1.0f, Color(0.5f, 0.5f, 0.5f, 1), 0.9f);
    glDepthMask(GL_FALSE);
    pass->Draw(view, counters);
    const Picture picture = Read();
    const auto [x, y] = PixelOf(Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_NEAR(picture.At(x - 4, y).r, 128, 1);  // the wall
    EXPECT_GT(picture.At(x + 4, y).r, 200);      // the particle
}

TEST_F(ParticlePassTest, FogTakesAlphaParticlesToTheFogColourAndAdditiveOnesToNothing) {
    view.lighting.fog = true;
    view.lighting.fogColor = Color(0.9f, 0.9f, 0.9f, 1);
    view.lighting.fogStart = 1.0f;
    view.lighting.fogEnd = 8.0f;
    const Vec3 far(0.0f, 0.0f, 20.0f);
    const Vec3 near(0.0f, 0.0f, -9.5f);  // half a metre from the camera, before the fog starts
    {
        ParticleSystem& alpha = System(far, Color(1, 0, 0, 1), 8.0f);
        alpha.Emit(1);
        const Picture picture = Frame();
        const auto [x, y] = PixelOf(far);
        EXPECT_NEAR(picture.At(x, y).r, 230, 3);
        EXPECT_NEAR(picture.At(x, y).g, 230, 3);
        engine::Object::DestroyImmediate(&alpha.gameObject());
    }
    {
        ParticleSystem& additive = System(far, Color(1, 1, 1, 1), 8.0f, BlendMode::Additive);
        additive.Emit(1);
        const Picture picture = Frame();
        const auto [x, y] = PixelOf(far);
        EXPECT_EQ(picture.At(x, y).Sum(), picture.At(0, 0).Sum());
        engine::Object::DestroyImmediate(&additive.gameObject());
    }
    ParticleSystem& clear = System(near, Color(1, 0, 0, 1), 0.2f);
    clear.Emit(1);
    const Picture picture = Frame();
    const auto [x, y] = PixelOf(near);
    EXPECT_GT(picture.At(x, y).r, 245);
    EXPECT_LT(picture.At(x, y).g, 10);
}

TEST_F(ParticlePassTest, OneBufferServesEveryFrameInAFewDraws) {
    // Two alpha systems next to each other in depth, an additive one, and one with its own texture.
    ParticleSystem& a = System(Vec3(-1.0f, 0.0f, 0.0f), Color(1, 0, 0, 0.5f), 0.3f);
    ParticleSystem& b = System(Vec3(1.0f, 0.0f, 0.1f), Color(0, 1, 0, 0.5f), 0.3f);
    ParticleSystem& glow = System(Vec3(0.0f, 1.0f, 0.0f), Color(1, 1, 0, 1), 0.3f, BlendMode::Additive);
    ParticleSystem& textured = System(Vec3(0.0f, -1.0f, -5.0f), Color(1, 1, 1, 1), 0.3f);
    textured.rendering.texture =
        std::make_shared<const engine::Texture>(engine::Texture::Solid("Flake", 4, 4, Color(0, 0, 1, 1)));
    for (ParticleSystem* s : {&a, &b, &glow, &textured}) s->Emit(50);

    Frame();
    EXPECT_EQ(counters.particles, 200);
    EXPECT_EQ(counters.buffersCreated, 2);  // the buffer and the flake's texture
    EXPECT_EQ(counters.drawCalls, 3);       // the two alpha systems share one
    const int capacity = pass->bufferCapacity();
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        EXPECT_EQ(counters.buffersCreated, 0) << frame;
        EXPECT_EQ(counters.drawCalls, 3) << frame;
    }
    // More particles than the buffer holds: it grows once, and holds them from then on.
    for (ParticleSystem* s : {&a, &b, &glow, &textured}) s->Emit(200);
    Frame();
    EXPECT_EQ(counters.particles, 1000);
    EXPECT_EQ(counters.buffersCreated, 1);
    EXPECT_GE(pass->bufferCapacity(), 1000);
    EXPECT_GT(pass->bufferCapacity(), capacity);
    Frame();
    EXPECT_EQ(counters.buffersCreated, 0);

    // The textured system drew with its texture: a white particle shows the flake's blue.
    for (ParticleSystem* s : {&a, &b, &glow}) s->Clear();
    textured.Clear();
    textured.main.startSize = 2.0f;
    textured.Emit(1);
    const Picture picture = Frame();
    const auto [x, y] = PixelOf(Vec3(0.0f, -1.0f, -5.0f));
    EXPECT_LT(picture.At(x, y).r, 5);
    EXPECT_GT(picture.At(x, y).b, 250);
}

TEST_F(ParticlePassTest, TheDefaultDiscLooksLikeTheSameTextureGivenOnASquare) {
    // The disc is drawn on the octagon around it; the same pixels as a system's own square texture
    // must come out, rim included.
    const Picture disc = [&] {
        ParticleSystem& system = System(Vec3(0.0f), Color(1, 1, 1, 1), 6.0f);
        system.Emit(1);
        const Picture picture = Frame();
        engine::Object::DestroyImmediate(&system.gameObject());
        return picture;
    }();
    ParticleSystem& square = System(Vec3(0.0f), Color(1, 1, 1, 1), 6.0f);
    square.rendering.texture = std::make_shared<const engine::Texture>(engine::MakeSoftDiscTexture());
    square.Emit(1);
    const Picture picture = Frame();
    int differing = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba a = disc.At(x, y);
            const Rgba b = picture.At(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    const auto [x, y] = PixelOf(Vec3(0.0f));
    EXPECT_GT(disc.At(x, y).Sum(), 750);
}

TEST_F(ParticlePassTest, NoCameraDrawsNoParticles) {
    System(Vec3(0.0f), Color(1, 0, 0, 1), 2.0f).Emit(1);
    view.hasCamera = false;
    const Picture picture = Frame();
    EXPECT_EQ(counters.drawCalls, 0);
    const auto [x, y] = PixelOf(Vec3(0.0f));
    EXPECT_EQ(picture.At(x, y).Sum(), picture.At(0, 0).Sum());
}

class ParticleTexturesTest : public GlTest {};

TEST_F(ParticleTexturesTest, EachTextureIsUploadedOnceAndFreedWhenNobodyHoldsIt) {
    // One draw first, as every frame of the game has: a process whose driver never drew trips the
    // leak checker of the sanitizer build over the driver's thread storage at exit.
    painter_->Fill(-1, -1, 1, 1, Color::white());
    glFinish();
    engine::GlParticleTextures textures;
    int created = 0;
    EXPECT_EQ(textures.Get(nullptr, created), textures.softDisc());
    EXPECT_EQ(created, 0);

    auto flake = std::make_shared<const engine::Texture>(engine::Texture::Solid("Flake", 2, 2, Color::white()));
    const GLuint id = textures.Get(flake, created);
    EXPECT_EQ(textures.Get(flake, created), id);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(glIsTexture(id));

    textures.Collect();
    EXPECT_EQ(textures.size(), 1);
    flake.reset();
    textures.Collect();
    EXPECT_EQ(textures.size(), 0);
    EXPECT_FALSE(glIsTexture(id));
}

TEST(SoftDiscTexture, IsOpaqueInTheMiddleAndFadesToNothingAtTheRim) {
    const engine::Texture disc = engine::MakeSoftDiscTexture(32);
    EXPECT_GT(disc.GetPixel(16, 16).a, 0.95f);
    EXPECT_LT(disc.GetPixel(0, 16).a, 0.01f);
    EXPECT_EQ(disc.GetPixel(0, 0).a, 0.0f);
    EXPECT_GT(disc.GetPixel(16, 12).a, disc.GetPixel(16, 6).a);
    EXPECT_EQ(disc.GetPixel(16, 16).r, 1.0f);
}

}  // namespace
