/*
 * Checks a lookup that gathers the active components of one type on an object and below it and
 * then drops the first one found. That is the object's own component if it has one, otherwise its
 * first descendant's. The tests build small trees under "car" and pass in a component on it; one
 * find gives an empty result, and no find raises an error.
 */
#include "game/utility/component_extension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "utility_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Vorn::Extensions::ComponentExtension;

class Wheel : public engine::Behaviour {};
class Marker : public engine::Behaviour {};

using ComponentExtensionTest = utility_test::AppTest;

TEST_F(ComponentExtensionTest, LeavesOutTheObjectsOwnAndInactiveOnes) {
    engine::GameObject& car = MakeObject("car");
    Wheel& own = car.AddComponent<Wheel>();
    Wheel& front = car.CreateChild("front").AddComponent<Wheel>();
    engine::GameObject& axle = car.CreateChild("axle");
    Wheel& inner = axle.CreateChild("inner").AddComponent<Wheel>();
    car.CreateChild("spare").AddComponent<Wheel>().gameObject().SetActive(false);
    Marker& marker = car.AddComponent<Marker>();
    (void)own;

    // The finds are own, front and inner, in that order and through the bare axle; dropping the
    // first leaves two. The spare is inactive and not found at all.
    EXPECT_THAT(ComponentExtension::GetComponentsInChildrensWithoutParent<Wheel>(marker),
                ElementsAre(&front, &inner));
}

TEST_F(ComponentExtensionTest, WithoutOneOnTheObjectTheFirstDescendantIsLeftOut) {
    engine::GameObject& car = MakeObject("car");
    Marker& marker = car.AddComponent<Marker>();
    car.CreateChild("front").AddComponent<Wheel>();
    Wheel& rear = car.CreateChild("rear").AddComponent<Wheel>();
    EXPECT_THAT(ComponentExtension::GetComponentsInChildrensWithoutParent<Wheel>(marker), ElementsAre(&rear));
}

TEST_F(ComponentExtensionTest, OneFoundGivesNone) {
    engine::GameObject& car = MakeObject("car");
    Wheel& own = car.AddComponent<Wheel>();
    EXPECT_THAT(ComponentExtension::GetComponentsInChildrensWithoutParent<Wheel>(own), IsEmpty());
}

TEST_F(ComponentExtensionTest, NoneFoundIsAnError) {
    engine::GameObject& car = MakeObject("car");
    Marker& marker = car.AddComponent<Marker>();
    // An inactive wheel does not count, so the search ends with nothing to drop.
    car.CreateChild("spare").AddComponent<Wheel>().gameObject().SetActive(false);
    try {
        ComponentExtension::GetComponentsInChildrensWithoutParent<Wheel>(marker);
        FAIL() << "no error";
    } catch (const engine::ArgumentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("no Wheel on 'car'"));
    }
}

}  // namespace
