/*
 * Describes an asset of plain settings: Describe ties each field to a text key, and the initial
 * values here stand for a freshly made object.
 */
#pragma once
// The game-settings asset: the control scheme and the delays before the result panels open.
#include <array>
#include <cstdint>

#include "engine/assets/assets.h"

enum class ControllerType : int32_t { None = 0, Tap = 1, HoldDown = 2, Swipe = 3, Swerve = 4, HorizontalSwerve = 5 };

// The names stand in the order of the enum's values, so index 4 is "Swerve" for Swerve = 4. A new
// scheme needs its entry in both places, at the same position.
template <>
struct engine::EnumNames<ControllerType> {
    static constexpr std::array names{"None", "Tap", "HoldDown", "Swipe", "Swerve", "HorizontalSwerve"};
};

class EditorGameSettings : public engine::DataAsset {
    VELLOX_DATA_ASSET(EditorGameSettings)
public:
    ControllerType controllerType = ControllerType::None;
    bool startFromGameScene = false;
    bool ActivateDebugger = false;
    float failPanelAppearTime = 0.0f;
    float successPanelAppearTime = 0.0f;

    void Describe(engine::AssetFields& f) override {
        f.Field("controllerType", controllerType);
        f.Field("startFromGameScene", startFromGameScene);
        f.Field("ActivateDebugger", ActivateDebugger);
        f.Field("failPanelAppearTime", failPanelAppearTime);
        f.Field("successPanelAppearTime", successPanelAppearTime);
    }
};
