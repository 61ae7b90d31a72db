/*
 * Checks the conversion between local and world poses on a parent and child whose numbers can be
 * worked out by hand. The parent is moved to x = 10, turned 90 degrees about up and doubled in
 * size, so a mistake in position, rotation, scale or their order shows up in the child. Further
 * tests change the pose or the hierarchy after values have been read, since cached world poses and
 * inverses must follow such changes. All comparisons through ExpectNear allow a small rounding
 * error.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {

::testing::AssertionResult ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    // Compares axis by axis, not by distance. A NaN fails every comparison and is therefore
    // reported as a failure.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GameObject::Create needs an active scene, so an empty one is loaded before any object is
        // made.
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
        parent = &GameObject::Create("parent").transform();
        child = &parent->gameObject().CreateChild("child").transform();
        parent->SetPosition(Vec3(10, 0, 0));
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale(Vec3(2, 2, 2));
        child->SetLocalPosition(Vec3(0, 0, 1));
    }
    Application app;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, APositiveTurnAboutUpTurnsForwardTowardRight) {
    // Forward is +Z without a turn, and 90 degrees about up carries it to +X; the same turn
    // carries right from +X to -Z.
    EXPECT_TRUE(ExpectNear(parent->forward(), Vec3(1, 0, 0)));
    EXPECT_TRUE(ExpectNear(parent->right(), Vec3(0, 0, -1)));
    EXPECT_TRUE(ExpectNear(parent->up(), Vec3(0, 1, 0)));
}

TEST_F(TransformTest, WorldPoseFollowsTheParents) {
    // One unit forward in the child's parent is two units (scale) along world +X.
    EXPECT_TRUE(ExpectNear(child->position(), Vec3(12, 0, 0)));
    EXPECT_TRUE(ExpectNear(child->forward(), Vec3(1, 0, 0)));
    parent->SetPosition(Vec3(0, 5, 0));
    // The turn and scale still give an offset of (2, 0, 0), now added to (0, 5, 0).
    EXPECT_TRUE(ExpectNear(child->position(), Vec3(2, 5, 0)))
        << "the cached world pose must follow a parent's move";
}

TEST_F(TransformTest, SettingTheWorldPoseSolvesForTheLocalOne) {
    child->SetPosition(Vec3(10, 0, 4));
    EXPECT_TRUE(ExpectNear(child->position(), Vec3(10, 0, 4)));
    // The target lies (0, 0, 4) from the parent. Undoing the 90-degree turn makes that (-4, 0, 0),
    // and undoing the scale of 2 leaves (-2, 0, 0).
    EXPECT_TRUE(ExpectNear(child->localPosition(), Vec3(-2, 0, 0)));
    child->SetRotation(Quat(1, 0, 0, 0));
    EXPECT_TRUE(ExpectNear(child->forward(), Vec3(0, 0, 1)));
    // To face world forward under a parent turned by 90 the child needs -90, which is reported as
    // 270.
    EXPECT_TRUE(ExpectNear(child->localEulerAngles(), Vec3(0, 270, 0)));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    Transform& other = GameObject::Create("other").transform();
    other.SetPosition(Vec3(0, 0, 100));

    Vec3 before = child->position();
    child->SetParent(&other, true);
    EXPECT_TRUE(ExpectNear(child->position(), before));
    EXPECT_TRUE(ExpectNear(child->forward(), Vec3(1, 0, 0)));
    // The new parent has no scale, so the child has to take over the factor of 2 itself for its
    // world size to stay the same.
    EXPECT_TRUE(ExpectNear(child->lossyScale(), Vec3(2, 2, 2)));

    child->SetParent(parent, false);
    Vec3 local = child->localPosition();
    child->SetParent(&other, false);
    EXPECT_TRUE(ExpectNear(child->localPosition(), local));
    // The new parent is neither turned nor scaled, so the world position is simply its own
    // position plus the local one.
    EXPECT_TRUE(ExpectNear(child->position(), Vec3(0, 0, 100) + local));
    // Without a second argument the world pose is kept; keeping the local values instead would
    // shift the child by the old parent's 100.
    child->SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(ExpectNear(child->position(), Vec3(0, 0, 100) + local));
}

TEST_F(TransformTest, PointsAndDirectionsRoundTrip) {
    // Three different values, one of them negative, so a swapped or mirrored axis cannot go
    // unnoticed.
    Vec3 p(1.5f, -2, 3);
    EXPECT_TRUE(ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p));
    EXPECT_TRUE(ExpectNear(child->InverseTransformDirection(child->TransformDirection(p)), p));
    EXPECT_TRUE(ExpectNear(child->TransformDirection(Vec3(0, 0, 1)), Vec3(1, 0, 0)))
        << "directions ignore scale";
    EXPECT_TRUE(ExpectNear(child->TransformVector(Vec3(0, 0, 1)), Vec3(2, 0, 0))) << "vectors are scaled";
}

// The inverse is kept between calls: it must follow every change above and at the transform, a
// reparenting included, and match the inverse worked out afresh.
TEST_F(TransformTest, TheKeptInverseFollowsEveryChangeOfTheWorldPose) {
    Transform& grand = GameObject::Create("grand").transform();
    parent->SetParent(&grand, true);
    const Vec3 world(3, -1, 7);
    auto check = [&](const char* after) {
        // The comparison is exact, without a tolerance: the kept matrix must equal a freshly
        // computed one in every element.
        EXPECT_EQ(child->worldToLocalMatrix(), glm::inverse(child->localToWorldMatrix())) << after;
        EXPECT_TRUE(ExpectNear(child->TransformPoint(child->InverseTransformPoint(world)), world)) << after;
    };
    check("first use");
    // Nothing has changed since the first call, so this covers an inverse that is used again.
    check("second use");
    // The change is two levels above the child, so it has to reach the child's inverse through the
    // parent.
    grand.SetPosition(Vec3(0, 4, 0));
    check("a grandparent's move");
    parent->SetRotation(Quaternion::Euler(30, 0, 0));
    check("a parent's turn");
    child->SetLocalScale(Vec3(1, 3, 1));
    check("its own scale");
    Transform& other = GameObject::Create("other").transform();
    other.SetPosition(Vec3(-5, 0, 0));
    child->SetParent(&other, false);
    check("a new parent");
    // A child placed in world terms under a parent that has not moved since it was last inverted.
    child->SetPosition(world);
    EXPECT_TRUE(ExpectNear(child->position(), world));
    // An inverse of the parent kept from its old place at (-5, 0, 0) would put the child (5, 0, 9)
    // away from the target.
    other.SetPosition(Vec3(0, 0, 9));
    child->SetPosition(world);
    EXPECT_TRUE(ExpectNear(child->position(), world)) << "after the parent moved";
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& eye = GameObject::Create("eye").transform();
    eye.SetPosition(Vec3(0, 0, 0));
    eye.LookAt(Vec3(0, 0, -10));
    EXPECT_TRUE(ExpectNear(eye.forward(), Vec3(0, 0, -1)));
    EXPECT_TRUE(ExpectNear(eye.up(), Vec3(0, 1, 0)));
    eye.LookAt(Vec3(3, 4, 0));
    // The target is 5 units away, so the direction is (3/5, 4/5, 0).
    EXPECT_TRUE(ExpectNear(eye.forward(), Vec3(0.6f, 0.8f, 0)));
    Quat before = eye.rotation();
    // The direction to its own position has zero length and cannot be normalised, so the rotation
    // must be left alone.
    eye.LookAt(eye.position());
    EXPECT_FLOAT_EQ(glm::dot(before, eye.rotation()), 1.0f) << "looking at itself changes nothing";
}

TEST_F(TransformTest, RotateAndTranslateInBothSpaces) {
    Transform& t = GameObject::Create("t").transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    // Without a space argument the move is along the object's own axes, and its forward points to
    // world +X after the turn.
    t.Translate(Vec3(0, 0, 1));
    EXPECT_TRUE(ExpectNear(t.position(), Vec3(1, 0, 0)));
    t.Translate(Vec3(0, 0, 1), Space::World);
    EXPECT_TRUE(ExpectNear(t.position(), Vec3(1, 0, 1)));
    t.Rotate(Vec3(0, 90, 0), Space::World);
    // The two turns add up to 180 degrees, so forward has gone from +Z to -Z.
    EXPECT_TRUE(ExpectNear(t.forward(), Vec3(0, 0, -1)));
    t.RotateAround(Vec3(0, 0, 0), Vec3(0, 1, 0), 90);
    // A quarter turn about the origin takes x to -z and z to x, so (1, 0, 1) becomes (1, 0, -1).
    EXPECT_TRUE(ExpectNear(t.position(), Vec3(1, 0, -1)));
}

TEST_F(TransformTest, HierarchyQueries) {
    GameObject& grandchild = child->gameObject().CreateChild("grandchild");
    EXPECT_EQ(parent->Find("child/grandchild"), &grandchild.transform());
    EXPECT_EQ(parent->Find("child/nobody"), nullptr);
    EXPECT_EQ(&grandchild.transform().root(), parent);
    EXPECT_TRUE(grandchild.transform().IsChildOf(*parent));
    EXPECT_THROW(parent->GetChild(5), IndexError);
    // Hanging an object below its own descendant would close a loop in the tree, so the call is
    // refused.
    EXPECT_THROW(parent->SetParent(&grandchild.transform()), ArgumentError);

    GameObject& second = parent->gameObject().CreateChild("second");
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(&parent->GetChild(0), &second.transform());
    // Moving second to the front pushes child from index 0 to 1.
    EXPECT_EQ(child->GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace engine
