// The canvas's hot paths on a full menu (8 panels of 24 elements each, nested 4 deep, about 200
// rectangles): laying the whole canvas out after a screen change, finding every element on the
// screen, a pointer press and release dispatched to a button (a hit near the front and a miss that
// walks everything), the per-frame pass without a pointer, walking the canvas to build every mesh
// as a renderer would, a counting text, and a radial fill's mesh; then the race's screens: a frame of the
// race display fed by its events, and a frame of steering drags through the menu canvas's two joysticks.
// The allocation counter shows that the per-frame paths do not allocate once warmed up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/spline/spline_computer.h"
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
#include "game/content/race_display.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/input/joystick.h"
#include "game/input/steering_joystick.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/win_check.h"
#include "game/ui/menu_manager.h"
#include "game/ui/player_race_info_ui.h"
#include "game/ui/race_menu_parts.h"

namespace {

using namespace engine;

// Each panel adds itself and six rows of four elements to Menu::rects, so the list ends with 8 *
// (1 + 6 * 4) = 200 entries; the root is not among them.
constexpr int kPanels = 8;

// Builds the menu in a scene of its own Application. The pointers it hands out belong to objects
// of that scene, so they are good only while the Menu lives.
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
        // One whole frame runs here, so the scene's start-up work is done before a benchmark reads
        // a rectangle or starts counting.
        app.RunFrame();
    }
    // The screen size is static and outlives the menu. LayoutFullMenu can stop with it turned to
    // 1920 x 1080, so it is put back for whatever runs next.
    ~Menu() { Screen::SetSize(1080, 1920); }

    Application app;
    // In creation order: front() is the first panel, which CountingText and RadialFillMesh use as
    // the parent of their extra element.
    std::vector<RectTransform*> rects;
    Button* frontButton = nullptr;
    // Raised by every button of the menu, not just frontButton.
    int clicks = 0;

private:
    // Every element of the menu except the root is made here, which is what keeps rects complete
    // for the benchmarks that walk or count it.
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
            // Rows start 0.14 of the panel's height apart and are 0.12 high: row 0 spans 0.10 to
            // 0.22 and row 5 spans 0.80 to 0.92, with 0.02 left between neighbours.
            const float y = 0.1f + 0.14f * float(row);
            GameObject& line = Add(panel, "row", Vec2(0.05f, y), Vec2(0.95f, y + 0.12f), Vec2(0));
            GameObject& icon = Add(line, "icon", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(120));
            icon.AddComponent<Image>().SetSprite(BuiltinSprites::Get("coin"));
            GameObject& label = Add(line, "label", Vec2(0.2f, 0), Vec2(0.7f, 1), Vec2(0));
            label.AddComponent<Text>().SetText("Level <size=60>12</size>");
            GameObject& button = Add(line, "button", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(240, 120));
            button.AddComponent<Image>();
            Button& b = button.AddComponent<Button>();
            // The listener holds this Menu's address, so the Menu must stay where it was
            // constructed.
            b.onClick.AddListener([this] { ++clicks; });
            // The last panel is created after all the others and covers the same area, so its
            // button is the one a pointer should meet near the front.
            if (index == kPanels - 1 && row == 0) frontButton = &b;
        }
    }
};

// The starting count has to be taken after the warm-up and right before the measured loop, or
// set-up allocations would be charged to the iterations.
void Report(benchmark::State& state, long before) { bench_support::ReportAllocations(state, before); }

void LayoutFullMenu(benchmark::State& state) {
    Menu menu;
    bool wide = false;
    // Both orientations are laid out twice before counting. The last pass leaves the screen at
    // 1920 x 1080 and wide false, so the first measured iteration again changes the size.
    for (int i = 0; i < 4; ++i) {
        Screen::SetSize(wide ? 1920 : 1080, wide ? 1080 : 1920);
        Canvas::ForceUpdateCanvases();
        wide = !wide;
    }
    const long before = bench_support::AllocationCount();
    // The orientation flips each time, so no iteration asks for the size the canvas already has.
    for (auto _ : state) {
        Screen::SetSize(wide ? 1920 : 1080, wide ? 1080 : 1920);
        CanvasRegistry::current()->SyncToScreen();
        wide = !wide;
    }
    // Reported before the next counter is added, because a new entry in the counters map allocates
    // too.
    Report(state, before);
    state.counters["rects"] = double(menu.rects.size());
}
BENCHMARK(LayoutFullMenu)->Unit(benchmark::kMicrosecond);

void ScreenRectOfEveryElement(benchmark::State& state) {
    Menu menu;
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        // One iteration covers all 200 rectangles, so the reported time is for the whole list and
        // not for one query.
        for (RectTransform* rect : menu.rects) benchmark::DoNotOptimize(rect->GetScreenRect());
    }
    Report(state, before);
}
BENCHMARK(ScreenRectOfEveryElement)->Unit(benchmark::kMicrosecond);

// With hit set, the pointer goes to the middle of the front button: a rectangle at x 800 with
// width 240 is pressed at x 920. Otherwise it goes to (5, 5), close to a corner of the screen.
void PointerDispatch(benchmark::State& state, bool hit) {
    Menu menu;
    EventSystem& events = EventSystem::Current();
    const ScreenRect target = RectTransform::Of(menu.frontButton->gameObject()).GetScreenRect();
    const Vec2 at = hit ? Vec2(target.x + target.width / 2, target.y + target.height / 2) : Vec2(5, 5);
    // Four full clicks at the same point come first, so that buffers which grow on first use do so
    // before the count starts.
    for (int i = 0; i < 4; ++i) {
        events.Process(true, true, false, at);
        events.Process(false, false, true, at);
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        // Press and release are two calls at one point; together they make one iteration.
        events.Process(true, true, false, at);
        events.Process(false, false, true, at);
    }
    Report(state, before);
    // The warm-up clicks count as well, so zero means that no press at all came through and the
    // timing would describe a miss.
    if (hit && menu.clicks == 0) state.SkipWithError("the press did not reach the button");
}
BENCHMARK_CAPTURE(PointerDispatch, PressAndReleaseOnAButton, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PointerDispatch, PressAndReleaseOnNothing, false)->Unit(benchmark::kMicrosecond);

void IdleFrame(benchmark::State& state) {
    Menu menu;
    EventSystem& events = EventSystem::Current();
    CanvasRegistry& registry = *CanvasRegistry::current();
    const long before = bench_support::AllocationCount();
    // The screen keeps its size and no pointer flag is set, so this is the cost of finding out
    // that there is nothing to do.
    for (auto _ : state) {
        registry.SyncToScreen();
        events.Process(false, false, false, Vec2(300, 300));
    }
    Report(state, before);
}
BENCHMARK(IdleFrame);

void WalkForDrawing(benchmark::State& state) {
    Menu menu;
    // Menu makes a single canvas, so the front one is the whole menu.
    Canvas& canvas = *CanvasRegistry::current()->FrontToBack().front();
    UIMesh mesh;
    size_t triangles = 0;
    // All graphics are built into the same mesh, one after another, so its storage is reused and
    // the triangles have to be added up after each build.
    auto draw = [&](Graphic& graphic, const Rect& rect, const GroupState&) {
        graphic.PopulateMesh(mesh, rect);
        triangles += mesh.triangleCount();
    };
    // An uncounted walk lets the shared mesh grow to what the largest graphic needs.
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
    // The longest string written is eight characters, such as "1000999$", plus the terminator.
    char buffer[32];
    int value = 0;
    // The warm-up texts have the same length as the measured ones, so the text and the mesh have
    // reached their size when counting starts.
    for (int i = 0; i < 100; ++i) {
        std::snprintf(buffer, sizeof buffer, "%d$", 1000000 + i);
        text.SetText(buffer);
        text.PopulateMesh(mesh);
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        // Runs from 1000000$ to 1000999$ and starts over. The text differs from the previous one
        // on every iteration while its length stays at eight characters.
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
    // Builds the mesh once before the count, so its first allocation is not measured.
    gauge.PopulateMesh(mesh);
    float amount = 0.0f;
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        // Climbs in steps of 0.01 and returns to 0 once it has reached 1, so each iteration has a
        // new amount to build for.
        amount = amount >= 1.0f ? 0.0f : amount + 0.01f;
        gauge.SetFillAmount(amount);
        gauge.PopulateMesh(mesh);
    }
    Report(state, before);
}
BENCHMARK(RadialFillMesh);

// A registry with its bus, the menu canvas's steering controls, and a level on a straight track with its
// race display, started as the level's initialisation pass would.
class Race {
public:
    // The order matters: preferences, scene and event bus come first, then the menu controls, then
    // the level. The display is built last, when the references it may look up are in place.
    Race() {
        Screen::SetSize(1080, 1920);
        Prefs::Install(PreferenceStore::OpenInMemory());
        SceneManager::Register("Bench", "", [](Scene&) {});
        SceneManager::LoadScene("Bench");
        auto& registry = GameObject::Create("MainManager").AddComponent<Vorn::Managers::MainManager>(false);
        // Bus() reaches the event manager through this registry, so it must be set before the
        // first event is raised.
        registry.eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry.eventManager->Initialize();

        GameObject& canvas = CreateUIObject("MenuCanvas");
        canvas.AddComponent<CanvasScaler>();
        canvas.AddComponent<Canvas>().SetSortingOrder(10);
        GameObject& root = CreateUIChild(canvas, "MenuManager");
        RectTransform::Of(root).StretchToParent();
        auto& menu = root.AddComponent<Vorn::Managers::MenuManager>();
        control = &Vorn::Managers::Menu::BuildSteeringControls(root, menu);
        control->Initialize();
        control->SetInput(true);
        // Valid only after BuildSteeringControls, which has to leave a SteeringJoystick in the
        // menu's field for this cast to hold.
        static_cast<SteeringJoystick&>(*menu.SteeringJoystick).Initialize();

        GameObject& level = GameObject::Create("Level");
        auto& references = level.CreateChild("GameClassesReferences").AddComponent<GameClassesReferences>();
        auto& track = level.CreateChild("TrackSpline").AddComponent<SplineComputer>();
        // A straight track of 1000 units along z, so the finish line at z 900 stands at nine
        // tenths of it.
        track.SetPoints({{Vec3(0, 0, 0)}, {Vec3(0, 0, 1000)}});
        references.TrackSpline = &track;
        GameObject& finish = level.CreateChild("FinishLine");
        finish.AddComponent<WinCheck>();
        finish.transform().SetPosition(Vec3(0, 0, 900));
        GameObject& car = level.CreateChild("Player");
        auto& components = car.AddComponent<PlayerComponentInfos>();
        driver = &car.AddComponent<DriverInfo>();
        components.PlayerDriverInfo = driver;
        references.PlayerComponentInfos = &components;
        // Called once the track, the finish line and the player are filled in, so nobody can get
        // hold of a half-filled instance.
        references.MakeInstance();
        display = game::content::BuildRaceDisplay(level).GetComponent<PlayerRaceInfoUI>();
        display->Initialize();
        // Raised after the display's Initialize, so that listeners added there do not miss the
        // start of the level.
        Bus().InvokeEvent(EventTypes::LevelStart, nullptr);
        app.RunFrame();
    }
    // Shutting down explicitly takes the scene apart while the preferences are still installed.
    // Left to the member's own destructor, that would happen after Uninstall.
    ~Race() {
        app.Shutdown();
        Prefs::Uninstall();
    }

    static Vorn::Managers::Events::EventManager& Bus() {
        return Vorn::Managers::MainManager::Instance()->EventManager();
    }

    // Members are constructed in this order before the constructor's body runs, so the application
    // already exists when the first scene is loaded.
    Application app;
    ScriptedInput input;
    Vorn::InputSystem::Joystick* control = nullptr;
    DriverInfo* driver = nullptr;
    PlayerRaceInfoUI* display = nullptr;
};

// One frame of a race as the display sees it: the speed of the frame's physics steps, the NOS reserve,
// the player moving on along the track.
void RaceDisplayFrame(benchmark::State& state) {
    Race race;
    // The two argument objects are reused for every event, so raising one needs no allocation on
    // this side.
    Vorn::Managers::Events::FloatArgs speed(0.0f);
    Vorn::Managers::Events::FloatArgs nos(0.0f);
    SplineSample sample;
    int step = 0;
    // At step 120, for example, the speed is 0, the reserve 0.20 and the position 0.12 of the
    // track. The three cycles have different lengths, so the displayed values keep changing in new
    // combinations.
    auto frame = [&] {
        ++step;
        speed.value = float(step % 40);
        nos.value = float(step % 100) / 100.0f;
        sample.percent = double(step % 1000) / 1000.0;
        race.driver->UpdateSplineInfos(sample);
        // Sent twice, as in a frame that holds two physics steps.
        Race::Bus().InvokeEvent(EventTypes::PlayerSpeed, &speed);
        Race::Bus().InvokeEvent(EventTypes::PlayerSpeed, &speed);
        Race::Bus().InvokeEvent(EventTypes::PlayerNosValue, &nos);
        race.app.RunFrame();
    };
    // Long enough to take the speed through its 40 values three times and the reserve through its
    // 100 values once.
    for (int i = 0; i < 120; ++i) frame();
    const long before = bench_support::AllocationCount();
    for (auto _ : state) frame();
    Report(state, before);
    benchmark::DoNotOptimize(race.display->progressText->text().size());
}
BENCHMARK(RaceDisplayFrame)->Unit(benchmark::kMicrosecond);

// A finger held on the road and swept from side to side, one move per frame: the input phase, the
// framework joystick's drag on the bus, and the steering joystick following with its graphics.
void SteeringDragFrame(benchmark::State& state) {
    Race race;
    race.input.PointerDown(Vec2(540, 600));
    // Two frames let the press be taken in before the first move.
    race.app.RunFrames(2);
    int step = 0;
    auto frame = [&] {
        // Moves 8 pixels a frame from x 300 to x 772, then jumps back to 300; a sweep takes 60
        // frames.
        race.input.PointerMove(Vec2(540.0f + float((step++ % 60) - 30) * 8.0f, 600.0f));
        race.app.RunFrame();
    };
    // Two full sweeps, so every finger position of the measured loop has already occurred.
    for (int i = 0; i < 120; ++i) frame();
    const long before = bench_support::AllocationCount();
    for (auto _ : state) frame();
    Report(state, before);
    // The press was made at (540, 600), so a start point still at zero means the joystick never
    // received it.
    if (race.control->startPoint == Vec2(0.0f)) state.SkipWithError("the press did not reach the joystick");
}
BENCHMARK(SteeringDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
