#pragma once
// Errors that escape scheduled callbacks end that piece of work and are logged the way the frame
// loop logs errors of behaviour callbacks: "<error> in <Type>.<what> on '<object>'".
#include <exception>
#include <string_view>

namespace engine {
class Object;
namespace detail {

// `owner` may be nullptr (work bound to nothing, or an owner that is gone): "<error> in <what>".
void ReportError(std::exception_ptr error, const Object* owner, std::string_view what);

}  // namespace detail
}  // namespace engine
