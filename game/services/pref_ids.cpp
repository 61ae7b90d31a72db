/*
 * Turns a preference ID into the name its record is found by.
 */
#include "game/services/pref_ids.h"

#include <string_view>

namespace Vorn::Managers {

namespace {
template <class Id>
std::string NameOf(Id id) {
    // An empty name means the value has no enumerator, so the digits below stand in.
    if (std::string_view name = engine::EnumToName(id); !name.empty()) return std::string(name);
    return std::to_string(static_cast<int32_t>(id));
}
}  // namespace

std::string PrefIdName(PrefStringID id) { return NameOf(id); }
std::string PrefIdName(PrefFloatID id) { return NameOf(id); }
std::string PrefIdName(PrefIntID id) { return NameOf(id); }

}  // namespace Vorn::Managers
