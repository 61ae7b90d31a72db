/*
 * Gives the asset tests a folder to fill with JSON, a way to turn a thrown error into text, and
 * classes to read into. A test writes files through TempAssets, opens a database on its root and
 * loads by name; the class's Describe then binds each key to a member. The enum name tables stand
 * between the enums and the classes that use them, since a specialization has to be declared
 * before its first use.
 */
#pragma once
// Shared pieces of the asset tests: an "assets" folder in a fresh temporary directory, and a few
// asset classes that cover the field types.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/errors.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"

namespace assets_test {

namespace fs = std::filesystem;

class TempAssets {
public:
    TempAssets() {
        std::string pattern = (fs::temp_directory_path() / "vellox-assets-XXXXXX").string();
        // mkdtemp overwrites the six trailing X characters in place with a unique ending, so it
        // needs a writable buffer, and afterwards pattern holds the real path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        base_ = pattern;
        root_ = base_ / "assets";
        fs::create_directories(root_);
    }
    ~TempAssets() {
        std::error_code ec;
        // The overload with an error code doesn't report failure by throwing, which matters
        // because an exception leaving a destructor ends the process.
        fs::remove_all(base_, ec);
    }
    // A copy would name the same directory, and whichever was destroyed first would delete it
    // under the other.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // The folder that holds the assets folder; files here are outside the root.
    const fs::path& base() const { return base_; }
    const fs::path& root() const { return root_; }

    // Writes root/<name>.json.
    void Write(std::string_view name, std::string_view text) const {
        // The name may contain slashes: "levels/broken" becomes root/levels/broken.json. The
        // extension is appended as text, so a dot within the name is kept.
        WriteFile(root_ / (std::string(name) + ".json"), text);
    }

    static void WriteFile(const fs::path& file, std::string_view text) {
        // An ofstream doesn't create missing folders, so without this a nested name would write
        // nothing.
        fs::create_directories(file.parent_path());
        // Binary mode keeps the bytes exactly as given, and trunc lets a test replace an earlier
        // file of the same name.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    fs::path base_;
    fs::path root_;
};

// The message of the error `body` throws, or a failure when it throws none or another kind.
template <class E, class F>
std::string ErrorOf(F&& body) {
    // Handlers are tried in order, so the one for E has to precede the general one. Anything
    // thrown that is not a std::exception passes through to the caller.
    try {
        body();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("unexpected ") + engine::DescribeException(e);
    }
    return "no error";
}

enum class LoadType { Single, Additive };
enum class Lane : int8_t { Left = -1, Middle = 0, Right = 1 };
// Without names: read by its integer value.
enum class Slot : uint8_t { A, B, C };

}  // namespace assets_test

template <>
struct engine::EnumNames<assets_test::LoadType> {
    // Names match by position, Single being 0 and Additive 1, so their order must follow the
    // enum's.
    static constexpr std::array names{"Single", "Additive"};
};
template <>
struct engine::EnumNames<assets_test::Lane> {
    // Lane starts at -1, so a position in the array can't stand for the value and each name is
    // paired with its enumerator.
    static constexpr std::array names{EnumName{assets_test::Lane::Left, "Left"},
                                      EnumName{assets_test::Lane::Middle, "Middle"},
                                      EnumName{assets_test::Lane::Right, "Right"}};
};

namespace assets_test {

using engine::AssetFields;

// A plain record without a base class, read as part of the asset that contains it. Leaving out the
// title is an error, while the other two fields keep their defaults.
struct Panel {
    std::string title;
    float delay = 0.5f;
    std::vector<int32_t> counts;

    void Describe(AssetFields& f) {
        f.Required("title", title);
        f.Field("delay", delay);
        f.Field("counts", counts);
    }
};

// One field of every built-in type.
class Everything : public engine::DataAsset {
    VELLOX_DATA_ASSET(Everything)
public:
    // Each default below differs from the value in the test that reads every type, so a field that
    // was skipped there can't pass by chance.
    bool enabled = true;
    int32_t lives = 3;
    uint32_t coins = 7;
    int64_t score = -1;
    float speed = 12.5f;
    double percent = 0.25;
    std::string title = "default";
    LoadType load = LoadType::Single;
    Lane lane = Lane::Middle;
    Slot slot = Slot::A;
    engine::Vec2 size{1.0f, 2.0f};
    engine::Vec3 position{4.0f, 5.0f, 6.0f};
    engine::Vec4 plane{0.0f, 1.0f, 0.0f, 0.0f};
    engine::Quat rotation = engine::Quaternion::identity();
    engine::Color tint = engine::Color::white();
    std::vector<Panel> panels;
    std::array<float, 2> range{0.0f, 1.0f};
    std::optional<int32_t> limit;
    std::optional<std::string> label = "label";
    std::map<std::string, int32_t> prices{{"default", 1}};
    std::vector<std::vector<int32_t>> grid;
    std::vector<bool> flags;

    // A key in the file that is not named here is reported as unknown, so a new member needs its
    // line before a test can set it.
    void Describe(AssetFields& f) override {
        f.Field("enabled", enabled);
        f.Field("lives", lives);
        f.Field("coins", coins);
        f.Field("score", score);
        f.Field("speed", speed);
        f.Field("percent", percent);
        f.Field("title", title);
        f.Field("load", load);
        f.Field("lane", lane);
        f.Field("slot", slot);
        f.Field("size", size);
        f.Field("position", position);
        f.Field("plane", plane);
        f.Field("rotation", rotation);
        f.Field("tint", tint);
        f.Field("panels", panels);
        f.Field("range", range);
        f.Field("limit", limit);
        f.Field("label", label);
        f.Field("prices", prices);
        f.Field("grid", grid);
        f.Field("flags", flags);
    }
};

class Difficulty : public engine::DataAsset {
    VELLOX_DATA_ASSET(Difficulty)
public:
    std::string label;
    float aggression = 0.5f;
    int32_t opponents = 6;
    // Points to another asset of the same class and is not deleted here; null when the file
    // doesn't give one.
    Difficulty* harder = nullptr;
    // Derived once loaded.
    float aggressionPercent = 0.0f;
    int onLoadedCalls = 0;

    void Describe(AssetFields& f) override {
        f.Required("label", label);
        f.Field("aggression", aggression);
        f.Field("opponents", opponents);
        f.Field("harder", harder);
    }
    void OnLoaded() override {
        ++onLoadedCalls;
        // Comes after the count and before the derived value, so a refused asset has still counted
        // its call, but its percentage stays at 0.
        if (opponents < 1) throw engine::ArgumentError("a race needs at least one opponent");
        // The default aggression of 0.5 gives 50.
        aggressionPercent = aggression * 100.0f;
    }
};

class Level : public engine::DataAsset {
    VELLOX_DATA_ASSET(Level)
public:
    std::string title = "untitled";
    // A pointer to const, unlike the others, so that both kinds are covered as fields.
    const Difficulty* difficulty = nullptr;
    // Together with unlocks, this lets levels refer to other levels, so assets can form chains.
    Level* next = nullptr;
    std::vector<Level*> unlocks;

    void Describe(AssetFields& f) override {
        f.Field("title", title);
        f.Field("difficulty", difficulty);
        f.Field("next", next);
        f.Field("unlocks", unlocks);
    }
};

}  // namespace assets_test
