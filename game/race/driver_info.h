#pragma once
// DriverInfo: one car's standing in the race: where it is on the track, its place and the text of it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/spline/spline_sample.h"
#include "game/core/initializable.h"
#include "game/race/characters.h"

class AIMoveController;
class AICarCanvas;

class DriverInfo : public engine::Behaviour, public IInitializable {
public:
    // The car's latest projection onto the track; none until its driver's first physics step.
    std::optional<engine::SplineSample> SplineInfos;
    Characters Character = Characters::Enemy;
    int32_t Placement = 0;
    std::string PlacementString;
    int32_t Lab = 0;
    int32_t Time = 0;
    engine::Ref<::AIMoveController> AIMoveController;
    engine::Ref<AICarCanvas> aICarCanvas;

    void Initialize() override;
    void UpdateSplineInfos(const engine::SplineSample& newInfos) { SplineInfos = newInfos; }
    void SetPlacement(int32_t newValue, const std::string& newPlacementString);

    // The spline percent plus the completed laps.
    double Progress() const { return (SplineInfos ? SplineInfos->percent : 0.0) + Lab; }
};
