#pragma once
// PlacementController: ranks every driver every frame by progress along the track.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/core/initializable.h"

class DriverInfo;

class PlacementController : public engine::Behaviour, public IInitializable {
public:
    void Initialize() override;
    static std::string GetPlacementString(int Placement);
    const std::vector<DriverInfo*>& Ranking() const { return placementDriverInfos; }

protected:
    void Update() override;

private:
    void PlacementUpdate();
    DriverInfo* GetMaxSplineCompletedValue();

    std::vector<engine::Ref<DriverInfo>> driverInfos;
    std::vector<DriverInfo*> placementDriverInfos;  // rebuilt every frame into kept storage
    std::vector<DriverInfo*> baseDriverInfo;
    std::vector<std::string> placementStrings;  // the text of every place, made once
    bool gameActive = false;
};
