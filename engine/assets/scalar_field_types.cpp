#include "engine/assets/scalar_field_types.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

namespace detail {

namespace {
[[noreturn]] void FailRange(const nlohmann::json& json, std::string_view typeName, std::string_view range,
                            AssetReadContext& context) {
    context.Fail(fmt::format("{} is out of range for {} ({})", json.dump(), typeName, range));
}

// A float that holds a whole number ("3.0", "1e3") is accepted for an integer field.
void ExpectInteger(const nlohmann::json& json, AssetReadContext& context) {
    if (!json.is_number()) context.FailExpected("an integer", json);
    if (json.is_number_float()) {
        double value = json.get<double>();
        if (std::trunc(value) != value) context.Fail(fmt::format("expected an integer, got {}", json.dump()));
    }
}
}  // namespace

int64_t ReadSignedInteger(const nlohmann::json& json, int64_t min, int64_t max, int bits,
                          AssetReadContext& context) {
    ExpectInteger(json, context);
    const std::string typeName = fmt::format("int{}", bits);
    const std::string range = fmt::format("{} to {}", min, max);
    if (json.is_number_unsigned()) {
        uint64_t value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(max)) FailRange(json, typeName, range, context);
        return static_cast<int64_t>(value);
    }
    if (json.is_number_integer()) {
        int64_t value = json.get<int64_t>();
        if (value < min || value > max) FailRange(json, typeName, range, context);
        return value;
    }
    // Compared against -min, a power of two and exact as a double, because max (2^63 - 1 for int64)
    // would round up to 2^63 and let that through.
    double value = json.get<double>();
    if (value < static_cast<double>(min) || value >= -static_cast<double>(min)) {
        FailRange(json, typeName, range, context);
    }
    return static_cast<int64_t>(value);
}

uint64_t ReadUnsignedInteger(const nlohmann::json& json, uint64_t max, int bits, AssetReadContext& context) {
    ExpectInteger(json, context);
    const std::string typeName = fmt::format("uint{}", bits);
    const std::string range = fmt::format("0 to {}", max);
    if (json.is_number_unsigned()) {
        uint64_t value = json.get<uint64_t>();
        if (value > max) FailRange(json, typeName, range, context);
        return value;
    }
    if (json.is_number_integer()) {
        // Parsed text holds non-negative integers as unsigned, but JSON built in code may not.
        int64_t value = json.get<int64_t>();
        if (value < 0 || static_cast<uint64_t>(value) > max) FailRange(json, typeName, range, context);
        return static_cast<uint64_t>(value);
    }
    double value = json.get<double>();
    if (value < 0 || value >= std::ldexp(1.0, bits)) FailRange(json, typeName, range, context);
    return static_cast<uint64_t>(value);
}

double ReadNumber(const nlohmann::json& json, double maxMagnitude, std::string_view typeName,
                  AssetReadContext& context) {
    if (!json.is_number()) context.FailExpected("a number", json);
    double value = json.get<double>();
    // Text cannot hold NaN or infinities, but JSON built in code can.
    if (!std::isfinite(value) || std::fabs(value) > maxMagnitude) {
        context.Fail(fmt::format("{} is out of range for {}", json.dump(), typeName));
    }
    return value;
}

std::string_view ReadEnumName(const nlohmann::json& json, std::string_view enumName,
                              AssetReadContext& context) {
    if (!json.is_string()) context.FailExpected(fmt::format("a {} name", enumName), json);
    return json.get_ref<const std::string&>();
}

void FailEnumName(std::string_view given, std::string_view enumName, std::string_view choices,
                  AssetReadContext& context) {
    context.Fail(fmt::format("unknown {} '{}' (one of: {})", enumName, given, choices));
}

}  // namespace detail

void AssetFieldType<bool>::Read(const nlohmann::json& json, bool& out, AssetReadContext& context) {
    if (!json.is_boolean()) context.FailExpected("a boolean", json);
    out = json.get<bool>();
}

void AssetFieldType<float>::Read(const nlohmann::json& json, float& out, AssetReadContext& context) {
    out = static_cast<float>(detail::ReadNumber(json, std::numeric_limits<float>::max(), "float", context));
}

void AssetFieldType<double>::Read(const nlohmann::json& json, double& out, AssetReadContext& context) {
    out = detail::ReadNumber(json, std::numeric_limits<double>::max(), "double", context);
}

void AssetFieldType<std::string>::Read(const nlohmann::json& json, std::string& out,
                                       AssetReadContext& context) {
    if (!json.is_string()) context.FailExpected("a string", json);
    out = json.get<std::string>();
}

}  // namespace engine
