/*
 * Turns an escaped exception into one log line, naming the owner when there is one.
 */
#include "engine/sched/sched_errors.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::detail {

void ReportError(std::exception_ptr error, const Object* owner, std::string_view what) {
    std::string description;
    try {
        // Rethrowing gives access to the stored exception by type; the pointer must not be null.
        // Thrown values not derived from std::exception get the generic text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        description = DescribeException(e);
    } catch (...) {
        description = "unknown error";
    }
    if (owner) {
        Log::Error("{} in {}.{} on '{}'", description, owner->TypeName(), what, owner->DisplayName());
    } else {
        Log::Error("{} in {}", description, what);
    }
}

}  // namespace engine::detail
