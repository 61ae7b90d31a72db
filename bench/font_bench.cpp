// The cost of real type: warming the glyph atlas at start, laying out and drawing 20 world labels per
// frame (steady, and with every label's text changing each frame), and what the distance fields cost
// and lose against plain coverage rasterised at the size shown. A frame of known glyphs must allocate
// nothing.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl_gl_window.h"
#include "engine/render/draw_registry.h"
#include "engine/render/font/glyph_atlas.h"
#include "engine/render/font/text_layout.h"
#include "engine/render/gl/gl_text_pass.h"
#include "engine/render/world_text.h"

namespace {

using bench_support::AllocationCounter;
using namespace engine;

const char* const kSample = "AaBgW@&%0123?";

// Printable ASCII of the four styles into an empty atlas: what a start pays before the first race.
void BM_AtlasWarmUp(benchmark::State& state) {
    const FontLibrary& fonts = FontLibrary::Shared();
    size_t glyphs = 0;
    int height = 0;
    for (auto _ : state) {
        GlyphAtlas atlas(fonts, 512, true);
        glyphs = atlas.glyphCount();
        height = atlas.height();
        benchmark::DoNotOptimize(atlas.pixels());
    }
    state.counters["glyphs"] = double(glyphs);
    state.counters["atlas_rows"] = height;
}
BENCHMARK(BM_AtlasWarmUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// One glyph as a distance field at the atlas's size, against plain coverage at the size shown (what a
// set of size buckets would rasterise once per bucket).
void BM_RasteriseSdf(benchmark::State& state) {
    const FontFace& face = FontLibrary::Shared().face(FontStyle::Normal);
    const int glyph = face.GlyphIndex(U'g');
    for (auto _ : state) benchmark::DoNotOptimize(face.RasteriseSdf(glyph, GlyphAtlas::kEmPixels, GlyphAtlas::kPadding));
}
BENCHMARK(BM_RasteriseSdf)->Unit(benchmark::kMicrosecond);

void BM_RasteriseCoverage(benchmark::State& state) {
    const FontFace& face = FontLibrary::Shared().face(FontStyle::Normal);
    const int glyph = face.GlyphIndex(U'g');
    for (auto _ : state) benchmark::DoNotOptimize(face.RasteriseCoverage(glyph, float(state.range(0))));
}
BENCHMARK(BM_RasteriseCoverage)->Arg(16)->Arg(40)->Arg(96)->Unit(benchmark::kMicrosecond);

// How far the field, sampled and ramped as the text shader does, strays from exact coverage at each
// size shown: the mean absolute difference per pixel (0..1) over the glyphs' boxes, and the largest.
void BM_SdfQuality(benchmark::State& state) {
    const FontFace& face = FontLibrary::Shared().face(FontStyle::Normal);
    const float shown = float(state.range(0));
    const float base = GlyphAtlas::kEmPixels;
    const float ramp = (128.0f / float(GlyphAtlas::kPadding) / 255.0f) * (base / shown);
    double error = 0, worst = 0;
    long pixels = 0;
    for (auto _ : state) {
        error = 0, worst = 0, pixels = 0;
        for (const char* c = kSample; *c; ++c) {
            const int glyph = face.GlyphIndex(char32_t(*c));
            const SdfBitmap field = face.RasteriseSdf(glyph, base, GlyphAtlas::kPadding);
            const SdfBitmap exact = face.RasteriseCoverage(glyph, shown);
            const auto sample = [&](float px, float py) {  // bilinear, in the field's pixel space
                const float tx = px - float(field.offsetX) - 0.5f, ty = py - float(field.offsetY) - 0.5f;
                const int x0 = int(std::floor(tx)), y0 = int(std::floor(ty));
                const float fx = tx - float(x0), fy = ty - float(y0);
                const auto at = [&](int x, int y) {
                    if (x < 0 || y < 0 || x >= field.width || y >= field.height) return 0.0f;
                    return float(field.pixels[size_t(y) * size_t(field.width) + size_t(x)]) / 255.0f;
                };
                return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                       (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
            };
            for (int y = 0; y < exact.height; ++y) {
                for (int x = 0; x < exact.width; ++x) {
                    const float scale = base / shown;
                    const float d = sample((float(exact.offsetX + x) + 0.5f) * scale, (float(exact.offsetY + y) + 0.5f) * scale);
                    const float coverage = std::clamp((d - 128.0f / 255.0f) / ramp + 0.5f, 0.0f, 1.0f);
                    const float truth = float(exact.pixels[size_t(y) * size_t(exact.width) + size_t(x)]) / 255.0f;
                    error += std::abs(coverage - truth);
                    worst = std::max(worst, double(std::abs(coverage - truth)));
                    ++pixels;
                }
            }
        }
    }
    state.counters["mean_abs_error"] = error / double(pixels ? pixels : 1);
    state.counters["max_abs_error"] = worst;
}
BENCHMARK(BM_SdfQuality)->Arg(12)->Arg(16)->Arg(24)->Arg(40)->Arg(64)->Arg(128)->Arg(256)->Iterations(1);

// Laying out 20 labels of a race, kerned, into kept blocks: the CPU work a changed text costs.
void BM_LayOut20Labels(benchmark::State& state) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) texts.push_back(fmt::format("P{} {} m", i + 1, 900 - 37 * i));
    std::vector<TextBlock> blocks(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) LayOutText(texts[i], FontStyle::Bold, 1.0f, 0.5f, atlas, blocks[i]);
    AllocationCounter count(state);
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) LayOutText(texts[i], FontStyle::Bold, 1.0f, 0.5f, atlas, blocks[i]);
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(BM_LayOut20Labels)->Unit(benchmark::kMicrosecond);

// 20 world labels in a real GL context (SDL's offscreen driver), as over the cars of a race.
class LabelScene {
public:
    LabelScene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings settings;
        settings.width = 540;
        settings.height = 960;
        window = std::make_unique<SdlGlWindow>(settings);
        app = std::make_unique<Application>();
        app->System<DrawRegistry>();
        SceneManager::Register("Bench", "", [](Scene&) {});
        SceneManager::LoadScene("Bench");
        pass = std::make_unique<GlTextPass>();
        for (int i = 0; i < 20; ++i) {
            GameObject& object = GameObject::Create("label");
            object.transform().SetPosition(Vec3(float(i % 5) * 4 - 8, float(i / 5) * 2, 20 + float(i)));
            WorldText& text = object.AddComponent<WorldText>();
            text.SetText(fmt::format("P{} Rider", i + 1));
            text.characterSize = 0.1f;
            text.faceCamera = i % 2 == 0;
            texts.push_back(&text);
        }
        view.view = glm::lookAtLH(Vec3(0, 2, 0), Vec3(0, 2, 1), Vec3(0, 1, 0));
        view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 2000.0f);
        view.viewProjection = view.projection * view.view;
        view.cameraPosition = Vec3(0, 2, 0);
        view.width = 540;
        view.height = 960;
        view.hasCamera = true;
    }
    ~LabelScene() {
        pass.reset();
        app.reset();
    }
    // The GPU's work is waited for outside the timing (the software rasteriser is not the phone's).
    void Frame(benchmark::State* timed, FrameCounters& counters) {
        counters.Reset();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pass->Draw(view, counters);
        if (timed) timed->PauseTiming();
        glFinish();
        if (timed) timed->ResumeTiming();
    }

    std::unique_ptr<SdlGlWindow> window;
    std::unique_ptr<Application> app;
    std::unique_ptr<GlTextPass> pass;
    std::vector<WorldText*> texts;
    FrameView view;
};

void Report(benchmark::State& state, const FrameCounters& last, double textMs, const GlTextPass& pass) {
    state.counters["text_ms"] = benchmark::Counter(textMs, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["buffers_created"] = last.buffersCreated;
    state.counters["layouts"] = double(pass.layoutsDone());
}

void BM_Labels20Steady(benchmark::State& state) {
    LabelScene scene;
    FrameCounters counters;
    scene.Frame(nullptr, counters);
    double textMs = 0;
    state.counters["text_ms"] = 0;  // the counter map allocates on a new key; not inside the count
    state.counters["draw_calls"] = state.counters["triangles"] = state.counters["buffers_created"] =
        state.counters["layouts"] = 0;
    {
        AllocationCounter count(state);
        for (auto _ : state) {
            scene.Frame(&state, counters);
            textMs += counters.textMs;
        }
    }
    Report(state, counters, textMs, *scene.pass);
}
BENCHMARK(BM_Labels20Steady)->Unit(benchmark::kMicrosecond);

// Every label gets a new text each frame (distances ticking), so all 20 are laid out again.
void BM_Labels20Changing(benchmark::State& state) {
    LabelScene scene;
    FrameCounters counters;
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i) texts.push_back(fmt::format("{} m to go", 900 - i * 7));  // short: no heap
    scene.Frame(nullptr, counters);
    double textMs = 0;
    state.counters["text_ms"] = 0;
    state.counters["draw_calls"] = state.counters["triangles"] = state.counters["buffers_created"] =
        state.counters["layouts"] = 0;
    {
        AllocationCounter count(state);
        size_t frame = 0;
        for (auto _ : state) {
            for (size_t i = 0; i < scene.texts.size(); ++i) scene.texts[i]->SetText(texts[(frame + i) % texts.size()]);
            scene.Frame(&state, counters);
            textMs += counters.textMs;
            ++frame;
        }
    }
    Report(state, counters, textMs, *scene.pass);
}
BENCHMARK(BM_Labels20Changing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
