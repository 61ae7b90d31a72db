/*
 * Checks the records that travel with events, and the names of the event types. Each record must
 * report its kind and write its fields as JSON under fixed names. Vector3Args also keeps a cached
 * vector that changes at different times from its x, y and z. Event type names must convert to the
 * enum value and back over the whole range, and fail outside it.
 */
#include "game/events/event_args.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/errors.h"
#include "game/events/event_types.h"
#include "game/events/vector3_args.h"

namespace Vorn::Managers::Events {
namespace {

TEST(EventArgsTest, EachRecordNamesItsKindAndWritesItsFieldsByName) {
    struct Case {
        std::shared_ptr<EventArgs> record;
        const char* kind;
        const char* fields;
    };
    // The fractions used, such as 0.75 and 0.5, are exact in binary, so a float written to JSON
    // equals the parsed number without a tolerance.
    const std::vector<Case> cases = {
        {std::make_shared<EventArgs>(), "EventArgs", "{}"},
        {std::make_shared<BoolArgs>(true), "BoolArgs", R"({"value":true})"},
        {std::make_shared<CurrencyArgs>(1, -25, true), "CurrencyArgs",
         R"({"currencyId":1,"changeAmount":-25,"addIncrementally":true})"},
        {std::make_shared<FloatArgs>(0.75f), "FloatArgs", R"({"value":0.75})"},
        {std::make_shared<IntArgs>(0), "IntArgs", R"({"value":0})"},
        {std::make_shared<LevelLoadedArgs>(2, 14, true, false, true), "LevelLoadedArgs",
         R"({"tutorialLevelCount":2,"totalLevelCount":14,"shuffle":true,"sceneMode":false,
             "useManagerSceneLightSettings":true})"},
        {std::make_shared<StringArgs>("3rd"), "StringArgs", R"({"value":"3rd"})"},
        {std::make_shared<Vector3Args>(0.5f, -1.0f, 2.0f), "Vector3Args", R"({"x":0.5,"y":-1.0,"z":2.0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(c.record->KindName(), c.kind);
        nlohmann::json out = nlohmann::json::object();
        c.record->WriteFields(out);
        // Both sides are compared as parsed JSON, so the order of the fields and the line break in
        // the longer text do not matter.
        EXPECT_EQ(out, nlohmann::json::parse(c.fields));
    }
}

TEST(Vector3ArgsTest, ToVectorCachesTheValuesAndResetLeavesTheCache) {
    Vector3Args args(engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(args.toVector3, engine::Vec3(0.0f)) << "the cache fills only through ToVector";
    EXPECT_EQ(args.ToVector(), engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(args.toVector3, engine::Vec3(1.0f, 2.0f, 3.0f));

    args.Reset();
    EXPECT_EQ(engine::Vec3(args.x, args.y, args.z), engine::Vec3(0.0f));
    // Reset clears x, y and z but the cache still holds 1, 2, 3. Code that reads toVector3
    // directly sees the old vector until ToVector is called again, and the same holds after
    // FromVector below.
    EXPECT_EQ(args.toVector3, engine::Vec3(1.0f, 2.0f, 3.0f));

    args.FromVector(engine::Vec3(-4.0f, 0.25f, 0.0f));
    EXPECT_EQ(engine::Vec3(args.x, args.y, args.z), engine::Vec3(-4.0f, 0.25f, 0.0f));
    EXPECT_EQ(args.toVector3, engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(args.ToVector(), engine::Vec3(-4.0f, 0.25f, 0.0f));

    Vector3Args empty;
    EXPECT_EQ(empty.ToVector(), engine::Vec3(0.0f));
}

TEST(EventTypesTest, NamesAreTheMemberNamesInValueOrder) {
    EXPECT_EQ(EventTypeName(EventTypes::LevelStart), "LevelStart");
    EXPECT_EQ(EventTypeName(EventTypes::OnStationary), "OnStationary");
    EXPECT_EQ(EventTypeName(EventTypes::PlayerSpeed), "PlayerSpeed");
    EXPECT_EQ(EventTypeName(EventTypes::PlacementUIOpen), "PlacementUIOpen");
    EXPECT_EQ(kEventTypeCount, 30);
    // The round trip goes through each value from 0 to 29, so a name that is missing, repeated or
    // out of order fails at its own number.
    for (int32_t value = 0; value < kEventTypeCount; ++value) {
        auto type = static_cast<EventTypes>(value);
        EXPECT_EQ(engine::EnumFromName<EventTypes>(EventTypeName(type)), type) << value;
    }
    // With a count of 30, these are the nearest values outside the range on either side.
    EXPECT_THROW(EventTypeName(static_cast<EventTypes>(30)), engine::KeyError);
    EXPECT_THROW(EventTypeName(static_cast<EventTypes>(-1)), engine::KeyError);
}

}  // namespace
}  // namespace Vorn::Managers::Events
