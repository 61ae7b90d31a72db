/*
 * Checks how a camera maps between world and screen, and which camera counts as the main one. The
 * projection tests share one camera that stands off the origin and is turned on two axes, on the
 * 1280 x 720 screen set by the base fixture. Screen points carry the distance along the camera's
 * forward axis in z, which is what lets a point go to the screen and back. The same mapping is
 * compared with the matrices, the field of view and the rays, so these have to agree with each
 * other.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "camera_test_support.h"

namespace engine::testing {
namespace {

class CameraProjectionTest : public CameraWorld {
protected:
    CameraProjectionTest() {
        GameObject& go = GameObject::Create("Eye");
        eye = &go.AddComponent<Camera>();
        eye->fieldOfView = 50.0f;
        // With an offset, a pitch and a yaw all in play, a lost translation or a swapped axis
        // shows up in the results.
        go.transform().SetPositionAndRotation(Vec3(3, 2, -5), Quaternion::Euler(10.0f, 35.0f, 0.0f));
    }
    // It carries no tag, and the test of the main camera relies on that.
    Camera* eye = nullptr;
};

TEST_F(CameraProjectionTest, APointAheadOnTheViewAxisIsTheCentreOfTheScreenAtItsDistance) {
    const Transform& t = eye->transform();
    const Vec3 screen = eye->WorldToScreenPoint(t.position() + t.forward() * 12.0f);
    ExpectNear(screen, Vec3(640.0f, 360.0f, 12.0f), 1e-3f);
}

TEST_F(CameraProjectionTest, ScreenPointsRoundTripThroughTheWorld) {
    // The points run from a depth of 0.3 to 2000. The last one lies outside the screen, beyond the
    // right edge and below the bottom, so the mapping must not clamp.
    const Vec3 screens[] = {{0, 0, 1}, {1280, 720, 40}, {100, 650, 0.3f}, {640, 360, 2000}, {1500, -20, 7}};
    for (const Vec3& screen : screens) {
        SCOPED_TRACE(::testing::PrintToString(screen.x) + "," + ::testing::PrintToString(screen.y));
        const Vec3 world = eye->ScreenToWorldPoint(screen);
        // The tolerance is 2e-3 up to a depth of 1 and then grows with the depth, to 4 at 2000,
        // because float errors grow with distance.
        ExpectNear(eye->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
    }
}

TEST_F(CameraProjectionTest, ScreenPointsAgreeWithTheLeftHandedMatrices) {
    const Mat4 worldToClip = eye->WorldToClipMatrix();
    const Vec3 worlds[] = {{3, 2, 10}, {-4, 6, 20}, {10, -3, 8}};
    for (const Vec3& world : worlds) {
        const Vec4 clip = worldToClip * Vec4(world, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        const Vec3 screen = eye->WorldToScreenPoint(world);
        // Clip coordinates divided by w run from -1 to 1 across the screen, so -1 becomes pixel 0,
        // 0 becomes 640 and 1 becomes 1280. The y axis gets no flip: row 0 is the bottom.
        EXPECT_NEAR(screen.x, (ndc.x * 0.5f + 0.5f) * 1280.0f, 1e-2f);
        EXPECT_NEAR(screen.y, (ndc.y * 0.5f + 0.5f) * 720.0f, 1e-2f);
        // View space looks down +Z, so the clip w is the distance along forward.
        EXPECT_NEAR(clip.w, screen.z, 1e-3f);
    }
    // The near plane maps to depth -1 and the far plane to +1.
    const Transform& t = eye->transform();
    const Vec4 nearClip = worldToClip * Vec4(t.position() + t.forward() * eye->nearClipPlane, 1.0f);
    const Vec4 farClip = worldToClip * Vec4(t.position() + t.forward() * eye->farClipPlane, 1.0f);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
}

TEST_F(CameraProjectionTest, TheScreenEdgesSpanTheVerticalFieldOfViewAndTheScreensAspect) {
    const Transform& t = eye->transform();
    const Vec3 top = eye->ScreenToWorldPoint(Vec3(640, 720, 10));
    const Vec3 bottom = eye->ScreenToWorldPoint(Vec3(640, 0, 10));
    // Both points lie at depth 10, but the angle seen from the eye is the same at any depth.
    EXPECT_NEAR(Vector3::Angle(top - t.position(), bottom - t.position()), 50.0f, 1e-3f);
    const Vec3 left = eye->ScreenToWorldPoint(Vec3(0, 360, 10));
    const Vec3 right = eye->ScreenToWorldPoint(Vec3(1280, 360, 10));
    // At depth 10 the height is 2 x 10 x tan(25 degrees), about 9.33, and the width about 16.58.
    // The field of view sets the height and the screen's shape the width.
    EXPECT_NEAR(Vector3::Distance(left, right) / Vector3::Distance(top, bottom), 1280.0f / 720.0f, 1e-4f);
    // Up on the screen is up for the camera, right is right.
    EXPECT_GT(Vector3::Dot(top - bottom, t.up()), 0.0f);
    EXPECT_GT(Vector3::Dot(right - left, t.right()), 0.0f);
}

TEST_F(CameraProjectionTest, AScreenRayStartsOnTheNearPlaneAndPassesThroughThePointItShows) {
    const Vec3 world(7, 4, 15);
    const Vec3 screen = eye->WorldToScreenPoint(world);
    const Ray ray = eye->ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The near distance is measured along forward, so the depth of the origin is compared, not its
    // straight distance from the eye, which is longer off the axis.
    EXPECT_NEAR(eye->WorldToScreenPoint(ray.origin).z, eye->nearClipPlane, 1e-4f);
    // The direction has unit length, so the dot product is a distance along the ray. Going that
    // far reaches the point exactly when the point lies on the ray.
    const float along = Vector3::Dot(world - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), world, 1e-3f);
}

TEST_F(CameraProjectionTest, ADegenerateLensStillGivesFiniteResults) {
    // Used as given, an angle of 0 would divide by tan(0) = 0, and both planes would lie behind
    // the eye.
    eye->fieldOfView = 0.0f;
    eye->nearClipPlane = -1.0f;
    eye->farClipPlane = -5.0f;
    const Mat4 m = eye->projectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m[c][r]));
    // The eye's own position has depth 0, where the perspective division has nothing to divide by.
    const Vec3 screen = eye->WorldToScreenPoint(eye->transform().position());
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
}

TEST_F(CameraProjectionTest, MainIsTheFirstEnabledActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    GameObject& first = GameObject::Create("First");
    first.SetTag(Camera::kMainCameraTag);
    Camera& one = first.AddComponent<Camera>();
    GameObject& second = GameObject::Create("Second");
    second.SetTag(Camera::kMainCameraTag);
    Camera& two = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &one);
    one.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &two);
    second.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive here, so the first is the one candidate once it
    // is enabled again.
    one.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &one);
    first.SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "the tag counts when asked, not when enabled";
    // A destroyed camera has to drop out of the search, which then goes on to the second one.
    Object::DestroyImmediate(&first);
    second.SetActive(true);
    EXPECT_EQ(Camera::main(), &two);
}

}  // namespace
}  // namespace engine::testing
