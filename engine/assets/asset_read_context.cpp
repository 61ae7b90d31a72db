/*
 * Builds the JSON path that errors show and throws those errors. Key and Index append a segment to
 * the one shared path string and return a scope that cuts it off again, so scopes must end in the
 * reverse order of their creation. Fail puts source and path in front of the message.
 */
#include "engine/assets/asset_read_context.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/errors.h"

namespace engine {

namespace {
// Tells whether a key can follow a dot unquoted. An empty key or one that starts with a digit
// cannot, so "2nd" is written as ["2nd"].
bool IsPlainKey(std::string_view key) {
    if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
    for (char c : key) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '$';
        if (!plain) return false;
    }
    return true;
}
}  // namespace

AssetReadContext::AssetReadContext(std::string source, AssetDatabase* database)
    : source_(std::move(source)), database_(database) {}

void AssetReadContext::Fail(std::string_view message) const {
    throw ArgumentError(fmt::format("{}: {}: {}", source_, path_, message));
}

void AssetReadContext::FailExpected(std::string_view expected, const nlohmann::json& got) const {
    Fail(fmt::format("expected {}, got {}", expected, DescribeJsonValue(got)));
}

AssetReadContext::PathScope AssetReadContext::Key(std::string_view key) {
    size_t length = path_.size();
    AppendPathKey(path_, key);
    return PathScope(*this, length);
}

AssetReadContext::PathScope AssetReadContext::Index(size_t index) {
    // The length before the append is what the scope restores: at "$.panels" it is 8, Index(2)
    // makes "$.panels[2]", and the scope's end cuts back to 8.
    size_t length = path_.size();
    AppendPathIndex(path_, index);
    return PathScope(*this, length);
}

void AppendPathKey(std::string& path, std::string_view key) {
    if (IsPlainKey(key)) {
        path += '.';
        path += key;
    } else {
        path += '[';
        // Dumping the key as a JSON string adds the quotes and escapes any quotes or control
        // characters inside it.
        path += nlohmann::json(key).dump();
        path += ']';
    }
}

void AppendPathIndex(std::string& path, size_t index) {
    fmt::format_to(std::back_inserter(path), "[{}]", index);
}

std::string DescribeJsonValue(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "a binary value";
    }
}

}  // namespace engine
