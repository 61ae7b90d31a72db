#pragma once
// The engine's error kinds. Operations that fail throw one of these; the frame loop catches them at
// each callback boundary, logs them and goes on with the next callback.
#include <stdexcept>
#include <string>

namespace engine {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The kind as it appears in the log ("NullReferenceError").
    virtual const char* Kind() const noexcept { return "Error"; }
};

#define VELLOX_ENGINE_ERROR(Name)                                    \
    class Name : public Error {                                      \
    public:                                                          \
        using Error::Error;                                          \
        const char* Kind() const noexcept override { return #Name; } \
    }

VELLOX_ENGINE_ERROR(NullReferenceError);
VELLOX_ENGINE_ERROR(IndexError);
VELLOX_ENGINE_ERROR(KeyError);
VELLOX_ENGINE_ERROR(ArgumentError);
VELLOX_ENGINE_ERROR(InvalidOperationError);

#undef VELLOX_ENGINE_ERROR

// "NullReferenceError: <message>" for engine errors, "<type>: <message>" for anything else.
std::string DescribeException(const std::exception& e);

}  // namespace engine
