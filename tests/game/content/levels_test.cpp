// Every shipped level, as its scene is built from its file, and what a broken level file does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/spline/spline_computer.h"
#include "game/content/level_file.h"
#include "game/content/level_look.h"
#include "game/core/game_classes_references.h"
#include "game/core/level_initializable_check.h"
#include "game/levels/level_manager.h"
#include "game/race/level_info.h"
#include "support/game_world.h"

namespace {

using game::content::LevelFile;

// The player's designed top speed: races are laid out for it.
constexpr float kTopSpeed = 45.0f;

// Read from the disk when the suite is instantiated, so a new level file is tested without an edit
// here. Directory order is unspecified, hence the sort. The stems end up in test names, where
// gtest takes only letters, digits and underscores.
std::vector<std::string> ShippedLevelNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELLOX_ASSET_DIR) / "levels")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedLevelTest : public ::testing::TestWithParam<std::string> {
protected:
    // A level scene, or a template placed into a scene of its own, as the game builds either.
    engine::GameObject& Build(const std::string& name) {
        // A template is not a scene and cannot be loaded as one, so it is placed into an empty
        // scene registered on the spot. Any other name is taken for a level scene.
        if (engine::Templates::Has(name)) {
            engine::SceneManager::Register("Holder", "", [](engine::Scene&) {});
            engine::Ref<engine::Scene> holder = engine::SceneManager::LoadScene("Holder");
            return engine::Templates::InstantiateInScene(engine::Templates::Get(name), *holder);
        }
        engine::Ref<engine::Scene> scene = engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
        EXPECT_TRUE(scene) << name << " is not a registered level scene";
        return scene->GetRoot(0);
    }
    // gtest makes a new fixture for each test and parameter, so no level is built in a world that
    // an earlier one has used.
    testing_support::GameWorld world;
};

TEST_P(ShippedLevelTest, BuildsEverythingTheRaceNeeds) {
    const std::string& name = GetParam();
    const LevelFile& file = engine::Assets::Load<LevelFile>("levels/" + name);
    // The capture has to be in place before Build, so that it hears what the builders log.
    engine::LogCapture log;
    engine::GameObject& root = Build(name);
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Error)) << (log.Lines().empty() ? "" : log.Lines()[0].text);

    EXPECT_NE(root.GetComponent<LevelInitializableCheck>(), nullptr);
    ASSERT_GT(root.childCount(), 0u);
    // Pins the order of the children: the registry must be the very first. The assertion above
    // makes index 0 valid.
    EXPECT_NE(root.GetChild(0).GetComponent<GameClassesReferences>(), nullptr) << "the registry comes first";
    auto* info = root.GetComponentInChildren<LevelInfo>();
    ASSERT_NE(info, nullptr);
    // From here on the scene is held against the file it was built from, so a value that is read
    // but not passed on shows up.
    EXPECT_EQ(info->AIDifficultySettings, file.difficulty);
    EXPECT_FLOAT_EQ(info->RoadWidths, file.roadWidth);
    EXPECT_NE(root.GetComponentInChildren<engine::SplineComputer>(), nullptr);
    EXPECT_NE(root.FindChild("Road"), nullptr);
    EXPECT_NE(root.FindChild("FinishLine"), nullptr);
    ASSERT_NE(root.FindChild("StartGrid"), nullptr);
    EXPECT_EQ(root.FindChild("StartGrid")->childCount(), size_t(LevelFile::kGridSize));
    EXPECT_EQ(root.FindChild("NosCanisters")->childCount(), file.nosCanisters.size());
    // Holds in both directions: the point exists exactly when the file gives one.
    EXPECT_EQ(root.FindChild("NosTutorialPoint") != nullptr, file.nosTutorial.has_value());
    EXPECT_NE(root.GetComponentInChildren<game::content::LevelLook>(), nullptr);
    EXPECT_GT(root.FindChild("Decoration")->childCount(), 0u);
}

TEST_P(ShippedLevelTest, TheTrackIsRaceableFromStartToFinish) {
    const std::string& name = GetParam();
    const LevelFile& file = engine::Assets::Load<LevelFile>("levels/" + name);
    engine::GameObject& root = Build(name);
    const engine::SplineComputer& track = *root.GetComponentInChildren<engine::SplineComputer>();

    // Only the stretch from start to finish is raced, so the spline before the start and after the
    // finish does not count.
    double race = track.CalculateLength(file.start.percent, file.finishPercent);
    // At 45 units a second the two limits stand for 38 * 45 = 1710 and 62 * 45 = 2790 units of
    // track.
    EXPECT_GE(race / kTopSpeed, 38.0) << name << ": too short a race";
    EXPECT_LE(race / kTopSpeed, 62.0) << name << ": too long a race";

    engine::SplineSample previous;
    engine::SplineSample current;
    // Sample 0 only seeds `previous`; the loop starts at 1 so that each step compares two
    // neighbours.
    track.GetSample(0, previous);
    for (int i = 1; i < track.sampleCount(); ++i) {
        track.GetSample(i, current);
        // Strictly greater, so two samples at the same place on the track fail as well as samples
        // out of order.
        EXPECT_GT(current.percent, previous.percent) << name << " sample " << i;
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
        // and the comparison below would fail on a straight road. The clamp prevents that.
        float turn = glm::degrees(std::acos(std::clamp(glm::dot(previous.up, current.up), -1.0f, 1.0f)));
        EXPECT_LT(turn, 30.0f) << name << ": the up direction flips at sample " << i;
        // For a unit vector, a height of 0.5 is a lean of 60 degrees from upright.
        EXPECT_GT(current.up.y, 0.5f) << name << ": the road leans too far at sample " << i;
        previous = current;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(ShippedLevelNames()),
                         [](const auto& info) { return info.param; });

TEST(LevelContentTest, TheLevelManagerListsEveryShippedLevel) {
    testing_support::GameWorld world;
    auto& levels = engine::Assets::Load<Vorn::Managers::LevelManager>("managers/LevelManager");
    EXPECT_GE(levels.scenes.size(), 8u);
    EXPECT_EQ(levels.levelTemplates.size(), 3u);
    size_t files = ShippedLevelNames().size();
    // With exactly 3 templates and at least 8 scenes listed, there must be at least 11 level
    // files. A file added without being listed breaks the sum.
    EXPECT_EQ(levels.scenes.size() + levels.levelTemplates.size(), files);
    for (const auto& scene : levels.scenes) {
        EXPECT_TRUE(engine::SceneManager::HasBuilder(scene.ScenePath())) << scene.ScenePath();
    }
    for (const auto& t : levels.levelTemplates) EXPECT_TRUE(t) << "a template is missing";
}

// A copy of the shipped data in which one level file is broken in one way.
class BrokenLevelTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    // The process id and the test's name keep runs side by side out of each other's directory. The
    // name of a parameterised test holds a '/', which would make a nested path, so it becomes '-'.
    // Leftovers are removed first because the copy fails on files that already exist.
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        root = std::filesystem::temp_directory_path() / ("vellox-levels-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(root);
        std::filesystem::copy(VELLOX_ASSET_DIR, root, std::filesystem::copy_options::recursive);
    }
    // gtest calls this even after a failed assertion in the test body, so the copy does not stay
    // behind.
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// Changes the first match only, and hands the text back unchanged when there is none. The test
// relies on the latter to notice an edit that did nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_P(BrokenLevelTest, IsRefusedWithOneLineAndTheOtherLevelsStillLoad) {
    auto [edit, field] = GetParam();
    std::filesystem::path path = root / "levels" / "Level03.json";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::string broken = text;
    std::string change(edit);
    if (change == "syntax") {
        // Half the text leaves the outer object unclosed, so the parser itself has to object.
        broken = text.substr(0, text.size() / 2);
    } else if (change == "missing") {
        // The comma goes with the field, so the rest is still valid JSON and only the missing
        // field is at fault.
        broken = Replace(text, "\"roadWidth\": 17.0,", "");
    } else if (change == "points") {
        // The list ends at the first bracket followed by a newline. That bracket is kept by
        // `substr(end)` and closes the three points put in, which is why the new text has no
        // closing bracket of its own.
        size_t start = text.find("\"points\": [");
        size_t end = text.find("]\n", start);
        broken = text.substr(0, start) +
                 "\"points\": [{\"position\": [0, 0, 0]}, {\"position\": [0, 0, 40]}, {\"position\": [0, 0, 80]}" +
                 text.substr(end);
    } else if (change == "infinite") {
        // Well formed as JSON, but past the largest double, which is about 1.8e308.
        broken = Replace(text, "\"roadWidth\": 17.0", "\"roadWidth\": 1e999");
    } else if (change == "width") {
        broken = Replace(text, "\"roadWidth\": 17.0", "\"roadWidth\": 0");
    } else if (change == "canister") {
        broken = Replace(text, "\"offset\": 4", "\"offset\": 40");
    } else if (change == "scenery") {
        broken = Replace(text, "\"scenery\": \"forest\"", "\"scenery\": \"jungle\"");
    } else if (change == "finish") {
        // The finish is a fraction of the track, so 1.4 lies beyond its end.
        broken = Replace(text, "\"finishPercent\": 0.97", "\"finishPercent\": 1.4");
    }
    // The edits look for exact text. If the shipped level changes its road width, say, this fails
    // instead of testing an unbroken file.
    ASSERT_NE(broken, text) << "the edit " << edit << " found nothing to change";
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // anything loads it.
    std::ofstream(path) << broken;

    testing_support::GameWorld world;
    // Installed after the world is set up, so that the assets in force are the copy with the
    // broken file.
    engine::Assets::Install(std::make_unique<engine::AssetDatabase>(root));
    engine::LogCapture log;
    // A refusal is an empty reference, not an exception.
    EXPECT_FALSE(engine::SceneManager::LoadScene("Level03", engine::LoadSceneMode::Additive));
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    }
    // Exactly one line: a cascade of follow-up errors fails too. It is an assertion because
    // `errors[0]` is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("levels/Level03.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(field), std::string::npos) << errors[0];
    EXPECT_TRUE(engine::SceneManager::LoadScene("Level04", engine::LoadSceneMode::Additive)) << "the others load";
}

// Each pair names an edit and the text its error line must hold: the path of the field where a
// value is out of bounds, otherwise the parser's complaint, the missing name or the offending
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLevelTest,
    ::testing::Values(std::pair{"syntax", "invalid JSON"}, std::pair{"missing", "roadWidth"},
                      std::pair{"points", "$.spline.points"}, std::pair{"infinite", "1e999"},
                      std::pair{"width", "$.roadWidth"}, std::pair{"canister", "$.nosCanisters[0].offset"},
                      std::pair{"finish", "$.finishPercent"}, std::pair{"scenery", "jungle"}),
    [](const auto& info) { return std::string(info.param.first); });

}  // namespace
