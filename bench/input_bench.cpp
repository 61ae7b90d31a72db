// The input phase of one frame: a finger dragging the floating joystick with a press and release every
// half second, a few keys and the stick, as a race on a phone or a desktop feeds it. A steady frame
// must not allocate.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/floating_joystick.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"

namespace {

using namespace engine;

void InputFrame(benchmark::State& state) {
    Application app;
    SceneManager::Register("Bench", "", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    auto& stick = GameObject::Create("joystick").AddComponent<FloatingJoystick>();
    int presses = 0;
    (void)stick.onPress.Connect([&presses](Vec2) { ++presses; });
    InputSystem& system = InputSystem::Current();
    ScriptedInput player(&system);
    float sink = 0.0f;
    long frame = 0;
    auto step = [&] {
        ++frame;
        float angle = float(frame) * 0.1f;
        if (frame % 30 == 0) player.PointerDown({500, 500});
        if (frame % 30 == 15) player.PointerUp();
        player.PointerMove({500 + 150 * std::cos(angle), 500 + 150 * std::sin(angle)});
        if (frame % 20 == 0) player.KeyDown(KeyCode::RightArrow);
        if (frame % 20 == 10) player.KeyUp(KeyCode::RightArrow);
        player.SetGamepadAxis(GamepadAxis::LeftStickX, std::sin(angle));
        system.ApplyFrame(1.0f / 60.0f);
        sink += stick.Horizontal() + Input::GetAxis("Horizontal") + float(Input::GetMouseButtonDown(0));
    };
    for (int i = 0; i < 120; ++i) step();
    const long before = bench_support::AllocationCount();
    for (auto _ : state) step();
    const bool allocated = bench_support::AllocationCount() != before;
    bench_support::ReportAllocations(state, before);
    if (allocated) state.SkipWithError("the input frame allocated");
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(presses);
}
BENCHMARK(InputFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
