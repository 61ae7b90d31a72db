/*
 * Writes each kind of event record into a JSON value, with the member names as keys. A null value
 * becomes an object at the first key written; in an existing object, equal keys are overwritten
 * and other keys stay.
 */
#include "game/events/event_args.h"

#include <nlohmann/json.hpp>

namespace Vorn::Managers::Events {

// The base has no fields, so `out` is left untouched: a null value stays null and does not become
// an empty object.
void EventArgs::WriteFields(nlohmann::json&) const {}

void BoolArgs::WriteFields(nlohmann::json& out) const { out["value"] = value; }

void CurrencyArgs::WriteFields(nlohmann::json& out) const {
    out["currencyId"] = currencyId;
    out["changeAmount"] = changeAmount;
    out["addIncrementally"] = addIncrementally;
}

void FloatArgs::WriteFields(nlohmann::json& out) const { out["value"] = value; }

void IntArgs::WriteFields(nlohmann::json& out) const { out["value"] = value; }

void LevelLoadedArgs::WriteFields(nlohmann::json& out) const {
    out["tutorialLevelCount"] = tutorialLevelCount;
    out["totalLevelCount"] = totalLevelCount;
    out["shuffle"] = shuffle;
    out["sceneMode"] = sceneMode;
    out["useManagerSceneLightSettings"] = useManagerSceneLightSettings;
}

void StringArgs::WriteFields(nlohmann::json& out) const { out["value"] = value; }

}  // namespace Vorn::Managers::Events
