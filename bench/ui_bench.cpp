// The canvas's hot paths on a full menu (8 panels of 24 elements each, nested 4 deep, about 200
// rectangles): laying the whole canvas out after a screen change, finding every element on the
// screen, a pointer press and release dispatched to a button (a hit near the front and a miss that
// walks everything), the per-frame pass without a pointer, walking the canvas to build every mesh
// as a renderer would, a counting text, and a radial fill's mesh. The allocation counter shows that the
// per-frame paths do not allocate once warmed up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_mesh.h"

namespace {

using namespace engine;

constexpr int kPanels = 8;

class Menu {
public:
    Menu() {
        Screen::SetSize(1080, 1920);
        SceneManager::Register("Bench", "", [](Scene&) {});
        SceneManager::LoadScene("Bench");
        GameObject& root = CreateUIObject("menu");
        root.AddComponent<CanvasScaler>();
        root.AddComponent<Canvas>();
        for (int p = 0; p < kPanels; ++p) BuildPanel(root, p);
        app.RunFrame();
    }
    ~Menu() { Screen::SetSize(1080, 1920); }

    Application app;
    std::vector<RectTransform*> rects;
    Button* frontButton = nullptr;
    int clicks = 0;

private:
    GameObject& Add(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size) {
        GameObject& go = CreateUIChild(parent, name);
        RectTransform& rect = RectTransform::Of(go);
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta(size);
        rects.push_back(&rect);
        return go;
    }

    void BuildPanel(GameObject& root, int index) {
        GameObject& panel = Add(root, "panel" + std::to_string(index), Vec2(0), Vec2(1), Vec2(-40));
        panel.AddComponent<CanvasGroup>();
        Image& background = panel.AddComponent<Image>();
        background.SetSprite(BuiltinSprites::Get("panel"));
        background.SetType(ImageType::Sliced);
        for (int row = 0; row < 6; ++row) {
            const float y = 0.1f + 0.14f * float(row);
            GameObject& line = Add(panel, "row", Vec2(0.05f, y), Vec2(0.95f, y + 0.12f), Vec2(0));
            GameObject& icon = Add(line, "icon", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(120));
            icon.AddComponent<Image>().SetSprite(BuiltinSprites::Get("coin"));
            GameObject& label = Add(line, "label", Vec2(0.2f, 0), Vec2(0.7f, 1), Vec2(0));
            label.AddComponent<Text>().SetText("Level <size=60>12</size>");
            GameObject& button = Add(line, "button", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(240, 120));
            button.AddComponent<Image>();
            Button& b = button.AddComponent<Button>();
            b.onClick.AddListener([this] { ++clicks; });
            if (index == kPanels - 1 && row == 0) frontButton = &b;
        }
    }
};

void Report(benchmark::State& state, long before) { bench_support::ReportAllocations(state, before); }

void LayoutFullMenu(benchmark::State& state) {
    Menu menu;
    bool wide = false;
    for (int i = 0; i < 4; ++i) {
        Screen::SetSize(wide ? 1920 : 1080, wide ? 1080 : 1920);
        Canvas::ForceUpdateCanvases();
        wide = !wide;
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        Screen::SetSize(wide ? 1920 : 1080, wide ? 1080 : 1920);
        CanvasRegistry::current()->SyncToScreen();
        wide = !wide;
    }
    Report(state, before);
    state.counters["rects"] = double(menu.rects.size());
}
BENCHMARK(LayoutFullMenu)->Unit(benchmark::kMicrosecond);

void ScreenRectOfEveryElement(benchmark::State& state) {
    Menu menu;
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        for (RectTransform* rect : menu.rects) benchmark::DoNotOptimize(rect->GetScreenRect());
    }
    Report(state, before);
}
BENCHMARK(ScreenRectOfEveryElement)->Unit(benchmark::kMicrosecond);

void PointerDispatch(benchmark::State& state, bool hit) {
    Menu menu;
    EventSystem& events = EventSystem::Current();
    const ScreenRect target = RectTransform::Of(menu.frontButton->gameObject()).GetScreenRect();
    const Vec2 at = hit ? Vec2(target.x + target.width / 2, target.y + target.height / 2) : Vec2(5, 5);
    for (int i = 0; i < 4; ++i) {
        events.Process(true, true, false, at);
        events.Process(false, false, true, at);
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        events.Process(true, true, false, at);
        events.Process(false, false, true, at);
    }
    Report(state, before);
    if (hit && menu.clicks == 0) state.SkipWithError("the press did not reach the button");
}
BENCHMARK_CAPTURE(PointerDispatch, PressAndReleaseOnAButton, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PointerDispatch, PressAndReleaseOnNothing, false)->Unit(benchmark::kMicrosecond);

void IdleFrame(benchmark::State& state) {
    Menu menu;
    EventSystem& events = EventSystem::Current();
    CanvasRegistry& registry = *CanvasRegistry::current();
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        registry.SyncToScreen();
        events.Process(false, false, false, Vec2(300, 300));
    }
    Report(state, before);
}
BENCHMARK(IdleFrame);

void WalkForDrawing(benchmark::State& state) {
    Menu menu;
    Canvas& canvas = *CanvasRegistry::current()->FrontToBack().front();
    UIMesh mesh;
    size_t triangles = 0;
    auto draw = [&](Graphic& graphic, const Rect& rect, const GroupState&) {
        graphic.PopulateMesh(mesh, rect);
        triangles += mesh.triangleCount();
    };
    ForEachGraphicInDrawOrder(canvas, draw);
    const long before = bench_support::AllocationCount();
    for (auto _ : state) ForEachGraphicInDrawOrder(canvas, draw);
    Report(state, before);
    benchmark::DoNotOptimize(triangles);
}
BENCHMARK(WalkForDrawing)->Unit(benchmark::kMicrosecond);

void CountingText(benchmark::State& state) {
    Menu menu;
    Text& text = CreateUIChild(menu.rects.front()->gameObject(), "count").AddComponent<Text>();
    RectTransform::Of(text.gameObject()).SetSizeDelta(Vec2(400, 100));
    UIMesh mesh;
    char buffer[32];
    int value = 0;
    for (int i = 0; i < 100; ++i) {
        std::snprintf(buffer, sizeof buffer, "%d$", 1000000 + i);
        text.SetText(buffer);
        text.PopulateMesh(mesh);
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%d$", 1000000 + (value++ % 1000));
        text.SetText(buffer);
        text.PopulateMesh(mesh);
    }
    Report(state, before);
}
BENCHMARK(CountingText);

void RadialFillMesh(benchmark::State& state) {
    Menu menu;
    Image& gauge = CreateUIChild(menu.rects.front()->gameObject(), "gauge").AddComponent<Image>();
    gauge.SetType(ImageType::Filled);
    gauge.SetFillMethod(FillMethod::Radial360);
    UIMesh mesh;
    gauge.PopulateMesh(mesh);
    float amount = 0.0f;
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        amount = amount >= 1.0f ? 0.0f : amount + 0.01f;
        gauge.SetFillAmount(amount);
        gauge.PopulateMesh(mesh);
    }
    Report(state, before);
}
BENCHMARK(RadialFillMesh);

}  // namespace

BENCHMARK_MAIN();
