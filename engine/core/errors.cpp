/*
 * Turns an exception into one line of text: its engine kind, or the word Exception, then its
 * message.
 */
#include "engine/core/errors.h"

#include <fmt/format.h>

namespace engine {

std::string DescribeException(const std::exception& e) {
    if (auto* engineError = dynamic_cast<const Error*>(&e)) {
        return fmt::format("{}: {}", engineError->Kind(), e.what());
    }
    return fmt::format("{}: {}", "Exception", e.what());
}

}  // namespace engine
