#pragma once
// Asset names come from data, so they are resolved only inside the assets folder: a name is a
// relative path with '/' between plain segments, and the file it names must still be inside the
// folder once symlinks are followed.
#include <filesystem>
#include <string_view>

namespace engine {

// Throws ArgumentError "asset name '<name>' leaves the assets folder" for absolute names, "." or ".."
// segments, empty segments, backslashes and NUL. An empty name is refused unless `allowEmpty`.
void CheckAssetName(std::string_view name, bool allowEmpty = false);

// `root` must be canonical. Returns root/relative; throws ArgumentError (naming `name`) when the path
// resolves outside root through symlinks.
std::filesystem::path ResolveInsideRoot(const std::filesystem::path& root,
                                        const std::filesystem::path& relative, std::string_view name);

}  // namespace engine
