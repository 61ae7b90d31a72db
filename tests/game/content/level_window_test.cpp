// A real level in a window (SDL's offscreen driver, Mesa's rasteriser on the CPU): the scenery only the
// GPU reads gives its arrays up at its upload and the race looks exactly as it does with every array
// kept; what the physics reads stays whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/sdl_window_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/content.h"
#include "support/keep_gl_drivers.h"

namespace {

// The test reads whole frames back and walks them four bytes to a pixel, so at this size one frame
// is 108 * 192 * 4 = 82,944 bytes to compare.
constexpr int kWidth = 108;
constexpr int kHeight = 192;

// Installs preferences, assets and a random seed that the whole process shares, so two of these
// must not be alive at once. The test keeps each in a block of its own, which ends the first
// before the second begins.
class LevelInWindow {
public:
    // `keepArrays`: every draw-only mesh swapped for a copy the CPU keeps, before anything is drawn.
    LevelInWindow(const std::string& level, bool keepArrays) {
        // SDL reads this variable when its video starts up, so it has to be set before the
        // platform is made. The final 1 overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        // Both runs start from one seed, so that random choices in the race cannot make their
        // frames differ.
        engine::Random::InitState(3);
        engine::WindowPlatformSettings settings;
        settings.window.width = kWidth;
        settings.window.height = kHeight;
        // A set step in place of real time: 40 frames stand for about 0.67 s in either run,
        // however slowly the CPU draws.
        settings.virtualFrameTime = 1.0 / 60.0;
        auto platform = std::make_unique<engine::SdlWindowPlatform>(settings);
        // Taken before the move, because the application owns the platform from the next line on.
        // The pointer is good until `app_` is reset.
        window_ = platform.get();
        app_ = std::make_unique<engine::Application>(std::move(platform));
        testing_support::KeepGlDriversLoaded();
        game::content::RegisterAll();
        scene_ = engine::SceneManager::LoadScene(level, engine::LoadSceneMode::Single);
        if (keepArrays) {
            for (engine::MeshRenderer* renderer : Renderers()) {
                if (!renderer->mesh || !renderer->mesh->drawOnly) continue;
                // The renderer holds its mesh as const, so the flag is changed on a copy. This has
                // to come before the first frame, while the arrays are still there to copy.
                // Renderers that shared one mesh each get their own.
                engine::Mesh kept = *renderer->mesh;
                kept.drawOnly = false;
                renderer->mesh = std::make_shared<const engine::Mesh>(std::move(kept));
            }
        }
    }
    ~LevelInWindow() {
        // Taken down against the order of construction: the application goes first, while the
        // assets and preferences it was started with are still installed.
        app_->Shutdown();
        app_.reset();
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
    }

    // Every component of a kind in the level, active or not.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> all;
        for (engine::GameObject* root : scene_->GetRootGameObjects()) {
            for (T* component : root->GetComponentsInChildren<T>(true)) all.push_back(component);
        }
        return all;
    }
    std::vector<engine::MeshRenderer*> Renderers() const { return All<engine::MeshRenderer>(); }
    std::vector<engine::MeshCollider*> Colliders() const { return All<engine::MeshCollider>(); }

    // Runs `frames` of the race and reads the last one back.
    std::vector<uint8_t> Run(int frames) {
        app_->RunFrames(frames);
        // One more draw at the read-back size, straight before the read, so the pixels are those
        // of the frame just drawn.
        window_->renderer()->Draw(kWidth, kHeight);
        std::vector<uint8_t> pixels;
        engine::ReadFramePixels(kWidth, kHeight, pixels);
        return pixels;
    }
    engine::GlRenderer& renderer() const { return *window_->renderer(); }

private:
    engine::SdlWindowPlatform* window_ = nullptr;
    std::unique_ptr<engine::Application> app_;
    engine::Ref<engine::Scene> scene_;
};

TEST(LevelInAWindow, DrawOnlySceneryIsFreedOnceDrawnAndTheRaceLooksTheSame) {
    std::vector<uint8_t> freed;
    {
        LevelInWindow level("Level01", false);
        freed = level.Run(40);
        std::set<const engine::Mesh*> drawn;
        int released = 0;
        for (engine::MeshRenderer* renderer : level.Renderers()) {
            if (!renderer->mesh) continue;
            // Recorded before the checks below skip anything, so that meshes of disabled renderers
            // count too when the colliders are compared with this set.
            drawn.insert(renderer->mesh.get());
            if (!renderer->mesh->drawOnly || !renderer->enabled()) continue;
            // Only what was in view is uploaded; what was uploaded is released.
            EXPECT_EQ(renderer->mesh->released(), level.renderer().meshUploads(renderer->mesh.get()) == 1)
                << renderer->gameObject().name();
            // Adds one for each renderer, not for each mesh: three props sharing a released mesh
            // add 3.
            released += renderer->mesh->released();
            if (renderer->mesh->released()) {
                // Reading a released array must throw instead of yielding nothing, while the
                // triangle count has to outlive the arrays.
                EXPECT_THROW((void)renderer->mesh->positions[0], engine::InvalidOperationError);
                EXPECT_GT(renderer->mesh->triangleCount(), 0u) << renderer->gameObject().name();
            }
        }
        EXPECT_GE(released, 3) << "the barriers, the ground and the props in view";
        for (engine::MeshCollider* collider : level.Colliders()) {
            EXPECT_EQ(drawn.count(collider->sharedMesh().get()), 0u);
            EXPECT_FALSE(collider->sharedMesh()->released()) << collider->gameObject().name();
            EXPECT_GT(collider->sharedMesh()->positions.size(), 0u) << collider->gameObject().name();
        }
    }
    std::vector<uint8_t> kept;
    {
        LevelInWindow level("Level01", true);
        kept = level.Run(40);
        for (engine::MeshRenderer* renderer : level.Renderers()) {
            if (renderer->mesh) {
                EXPECT_FALSE(renderer->mesh->released()) << renderer->gameObject().name();
            }
        }
    }
    // Stops the test on a mismatch, since the loop below indexes `kept` with positions taken from
    // `freed`.
    ASSERT_EQ(freed.size(), kept.size());
    std::set<uint32_t> shades;
    for (size_t i = 0; i + 3 < freed.size(); i += 4) {
        // Packs red, green and blue into one number and leaves the fourth byte out: (1, 2, 3)
        // becomes 0x010203.
        shades.insert(uint32_t(freed[i]) << 16 | uint32_t(freed[i + 1]) << 8 | freed[i + 2]);
    }
    // Two blank frames would also be equal, so the comparison below means something only once the
    // frame is known to hold a picture.
    ASSERT_GT(shades.size(), 200u) << "the frame shows the race, not a plain sky";
    size_t differing = 0;
    for (size_t i = 0; i < freed.size(); ++i) differing += freed[i] != kept[i];
    EXPECT_EQ(differing, 0u) << "bytes of the frame that differ";
}

}  // namespace
