#pragma once
// The state of one read of JSON into C++ values: which file it comes from, where in the JSON the
// reader is, and the database that resolves references to other assets. Every content error goes
// through Fail, so that it is one line naming the file and the JSON path.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase;

class AssetReadContext {
public:
    // `source` is the file as shown in errors ("assets/levels/tutorial_1.json"); `database` may be
    // null when the JSON may not reference other assets.
    AssetReadContext(std::string source, AssetDatabase* database);

    const std::string& Source() const { return source_; }
    // "$", "$.panels[2].delay", "$.prices[\"two words\"]".
    const std::string& Path() const { return path_; }
    AssetDatabase* Database() const { return database_; }

    // Throws ArgumentError "<source>: <path>: <message>".
    [[noreturn]] void Fail(std::string_view message) const;
    // Fail("expected <expected>, got <what the value is>").
    [[noreturn]] void FailExpected(std::string_view expected, const nlohmann::json& got) const;

    // Extends the path for as long as it lives.
    class [[nodiscard]] PathScope {
    public:
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;
        ~PathScope() { context_.path_.resize(length_); }

    private:
        friend class AssetReadContext;
        PathScope(AssetReadContext& context, size_t length) : context_(context), length_(length) {}
        AssetReadContext& context_;
        size_t length_;
    };
    PathScope Key(std::string_view key);
    PathScope Index(size_t index);

private:
    std::string source_;
    std::string path_ = "$";
    AssetDatabase* database_;
};

// Path segments as Key and Index write them, for code that tracks a path on its own.
void AppendPathKey(std::string& path, std::string_view key);
void AppendPathIndex(std::string& path, size_t index);

// "a string", "an array", "null", ... as a value reads in an error.
std::string DescribeJsonValue(const nlohmann::json& value);

}  // namespace engine
