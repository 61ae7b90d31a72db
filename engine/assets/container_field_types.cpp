/*
 * Builds the array length error here, so the header with the templates needs no fmt.
 */
#include "engine/assets/container_field_types.h"

#include <fmt/format.h>

namespace engine::detail {

void FailArrayLength(size_t expected, size_t got, AssetReadContext& context) {
    context.Fail(fmt::format("expected an array of {} elements, got an array of {}", expected, got));
}

}  // namespace engine::detail
