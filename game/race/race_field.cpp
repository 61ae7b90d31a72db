/*
 * Holds one choice of field size and opponent template for the whole run and reshapes a level's
 * grid to match it. Choose checks and stores the pair. Apply compares the count with the active
 * driver cars directly below the system, then removes the surplus or has AddOpponents build the
 * shortfall. Applying doesn't use the choice up, so it holds for later levels until Choose
 * replaces it.
 */
#include "game/race/race_field.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/spline/spline_computer.h"
#include "game/core/game_classes_references.h"
#include "game/core/initializable.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"

namespace {

std::optional<int> chosen;
engine::Template opponentTemplate;

// The added grid starts a little way down the track from the level's own and keeps the cars apart.
constexpr double kGridStartPercent = 0.04;
constexpr double kRowSpacing = 9.0;
constexpr float kColumnOffset = 3.5f;
constexpr float kLift = 0.5f;

// Looks at direct children only, in child order. Inactive cars are skipped, so one that Apply has
// just switched off no longer counts, even before it is destroyed.
std::vector<engine::GameObject*> Opponents(const EnemyAISystem& system) {
    std::vector<engine::GameObject*> cars;
    const engine::GameObject& holder = system.gameObject();
    for (size_t i = 0; i < holder.childCount(); ++i) {
        engine::GameObject& child = holder.GetChild(i);
        if (child.activeSelf() && child.GetComponentInChildren<DriverInfo>()) cars.push_back(&child);
    }
    return cars;
}

void AddOpponents(EnemyAISystem& system, int extra) {
    // Choose accepts a count without a template, because a smaller field needs none; the lack
    // matters only once cars must be built.
    if (!opponentTemplate)
        throw engine::ArgumentError("a larger field was chosen without an opponent template");
    const engine::SplineComputer& track = GameClassesReferences::Instance.Checked().TrackSpline.Checked();
    const double length = track.CalculateLength();
    std::vector<engine::Ref<engine::GameObject>> added;
    for (int i = 0; i < extra; ++i) {
        // Integer division puts two cars in a row, and dividing by the length turns track units
        // into a fraction. On a track 900 long, cars 4 and 5 share row 2 at 0.04 + 2 * 9 / 900 =
        // 0.06.
        const engine::SplineSample at = track.Evaluate(kGridStartPercent + (i / 2) * kRowSpacing / length);
        const float side = (i % 2) == 0 ? -kColumnOffset : kColumnOffset;
        const engine::Vec3 place = at.position + at.right * side + engine::Vec3(0.0f, kLift, 0.0f);
        engine::GameObject& car =
            engine::Templates::Instantiate(opponentTemplate, place, at.rotation(), &system.transform());
        car.SetName(fmt::format("ExtraOpponent{}", i));
        added.emplace_back(&car);
    }
    // A second pass, so that every added car is in place before any part initialises. Parts are
    // held as Refs because one part's Initialize may destroy another.
    for (const engine::Ref<engine::GameObject>& car : added) {
        std::vector<IInitializable*> parts = car.Checked().GetComponentsInChildren<IInitializable>();
        std::vector<engine::Ref<IInitializable>> targets(parts.begin(), parts.end());
        for (const engine::Ref<IInitializable>& part : targets) {
            if (IInitializable* p = part.Get()) p->Initialize();
        }
    }
}

}  // namespace

void RaceField::Choose(std::optional<int> opponents, engine::Template opponent) {
    if (opponents && (*opponents < 0 || *opponents > kMaxOpponents)) {
        throw engine::ArgumentError(
            fmt::format("a field of {} opponents is outside 0 to {}", *opponents, kMaxOpponents));
    }
    // Reached only after the range check, so a rejected count leaves the earlier choice standing.
    chosen = opponents;
    opponentTemplate = opponent;
}

std::optional<int> RaceField::Chosen() { return chosen; }

void RaceField::Apply(EnemyAISystem& system) {
    if (!chosen) return;
    std::vector<engine::GameObject*> cars = Opponents(system);
    const int present = static_cast<int>(cars.size());
    // The level's initialisation pass still holds the dropped cars' parts; they stay alive, inactive,
    // until the frame ends.
    for (int i = *chosen; i < present; ++i) {
        // With 5 cars present and 3 chosen, indexes 3 and 4 go.
        cars[static_cast<size_t>(i)]->SetActive(false);
        engine::Object::Destroy(cars[static_cast<size_t>(i)]);
    }
    if (*chosen > present) AddOpponents(system, *chosen - present);
}
