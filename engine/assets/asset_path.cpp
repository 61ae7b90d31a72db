/*
 * Keeps asset names below a root folder in two steps. CheckAssetName judges the text alone and
 * never touches the disk; ResolveInsideRoot then asks the file system where the path really leads.
 */
#include "engine/assets/asset_path.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "engine/core/errors.h"

namespace engine {

namespace {
// Control characters (a NUL among them) are shown escaped so that the error stays one clean line.
std::string Printable(std::string_view name) {
    std::string out;
    // Unsigned, because as negative chars the bytes of UTF-8 letters would pass the test for <
    // 0x20 and be escaped.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

[[noreturn]] void FailLeaves(std::string_view name) {
    throw ArgumentError(fmt::format("asset name '{}' leaves the assets folder", Printable(name)));
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    // Compares whole path components, not characters: /data/assets2 is not inside /data/assets,
    // while the root itself is.
    auto [rootEnd, pathEnd] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}
}  // namespace

void CheckAssetName(std::string_view name, bool allowEmpty) {
    if (name.empty()) {
        if (allowEmpty) return;
        throw ArgumentError("asset name is empty");
    }
    if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        FailLeaves(name);
    }
    size_t start = 0;
    while (true) {
        // Without a further '/', find gives npos, which min turns into the end of the name. "a/"
        // thus ends in an empty segment and is refused.
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") FailLeaves(name);
        if (end == name.size()) break;
        start = end + 1;
    }
}

std::filesystem::path ResolveInsideRoot(const std::filesystem::path& root,
                                        const std::filesystem::path& relative, std::string_view name) {
    std::filesystem::path path = root / relative;
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist, so a missing file is no error
    // here.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) {
        throw ArgumentError(
            fmt::format("asset name '{}' cannot be resolved: {}", Printable(name), error.message()));
    }
    if (!IsInside(root, resolved)) FailLeaves(name);
    return path;
}

}  // namespace engine
