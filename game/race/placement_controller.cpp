#include "game/race/placement_controller.h"

#include <algorithm>
#include <limits>

#include "engine/core/find_objects.h"
#include "game/race/driver_info.h"

void PlacementController::Initialize() {
    driverInfos.clear();
    for (DriverInfo* driver : engine::FindObjectsOfType<DriverInfo>()) driverInfos.emplace_back(driver);
    placementDriverInfos.reserve(driverInfos.size());
    baseDriverInfo.reserve(driverInfos.size());
    placementStrings.clear();
    for (size_t place = 1; place <= driverInfos.size(); ++place) {
        placementStrings.push_back(GetPlacementString(static_cast<int>(place)));
    }
    gameActive = true;
}

std::string PlacementController::GetPlacementString(int Placement) {
    const char* suffix = "th";
    if (Placement == 1) suffix = "st";
    else if (Placement == 2) suffix = "nd";
    else if (Placement == 3) suffix = "rd";
    return std::to_string(Placement) + suffix;
}

void PlacementController::Update() {
    if (gameActive) PlacementUpdate();
}

void PlacementController::PlacementUpdate() {
    baseDriverInfo.clear();
    for (const engine::Ref<DriverInfo>& ref : driverInfos) {
        DriverInfo* driver = ref.Get();
        // A car without its first sample cannot be ranked yet; nor can the field around it.
        if (driver && !driver->SplineInfos) return;
        if (driver) baseDriverInfo.push_back(driver);
    }
    placementDriverInfos.clear();
    const size_t count = baseDriverInfo.size();
    for (size_t index = 0; index < count; ++index) {
        DriverInfo* leader = GetMaxSplineCompletedValue();
        placementDriverInfos.push_back(leader);
        leader->SetPlacement(static_cast<int>(index) + 1, placementStrings[index]);
    }
}

DriverInfo* PlacementController::GetMaxSplineCompletedValue() {
    // The best value is kept as a float, as the ranking has always done: of two drivers whose progress
    // differs by less than its precision, the later in the list wins.
    float best = std::numeric_limits<float>::lowest();
    size_t candidate = 0;
    for (size_t i = 0; i < baseDriverInfo.size(); ++i) {
        const double progress = baseDriverInfo[i]->Progress();
        if (progress >= static_cast<double>(best)) {
            candidate = i;
            best = static_cast<float>(progress);
        }
    }
    DriverInfo* leader = baseDriverInfo[candidate];
    baseDriverInfo.erase(baseDriverInfo.begin() + static_cast<std::ptrdiff_t>(candidate));
    return leader;
}
