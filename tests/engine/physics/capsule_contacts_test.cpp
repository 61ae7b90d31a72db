// A triangle worked out once (a capsule-mesh pair keeps its triangles from step to step) gives the same
// contacts, bit for bit, as the triangle read afresh, over every branch of the test: face contacts at
// both ends of the axis, one end clipped by an edge, an edge contact beside the triangle, nothing beyond
// the reach, deep penetration and degenerate triangles.
#include "engine/physics/internal/capsule_contacts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace engine::detail {
namespace {

constexpr btScalar kRadius = 0.5f;
constexpr btScalar kReach = 0.52f;

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(btScalar)) != 0) return false;
    }
    return true;
}

// Both routes for one capsule and triangle; returns the count both agree on.
int ExpectSameContacts(const btVector3& p, const btVector3& q, const btVector3* v, const std::string& where) {
    CapsuleContact fresh[2];
    CapsuleContact prepared[2];
    const int freshCount = CapsuleTriangleContacts(p, q, kRadius, kReach, v, fresh);
    TriangleFrame frame;
    PrepareTriangle(v, frame);
    const int preparedCount = CapsuleTriangleContacts(p, q, kRadius, kReach, frame, prepared);
    EXPECT_EQ(freshCount, preparedCount) << where;
    for (int i = 0; i < std::min(freshCount, preparedCount); ++i) {
        EXPECT_TRUE(SameBits(fresh[i].normal, prepared[i].normal)) << where << " contact " << i;
        EXPECT_TRUE(SameBits(fresh[i].point, prepared[i].point)) << where << " contact " << i;
        EXPECT_EQ(std::memcmp(&fresh[i].depth, &prepared[i].depth, sizeof(btScalar)), 0) << where;
    }
    return freshCount;
}

struct PoseCase {
    const char* name;
    btVector3 p;
    btVector3 q;
    int contacts;  // what the test finds for the unit triangle below
};

TEST(CapsuleContactsTest, APreparedTriangleGivesTheContactsOfEveryBranch) {
    const btVector3 v[3] = {btVector3(0, 0, 0), btVector3(0, 0, 4), btVector3(4, 0, 0)};
    const PoseCase cases[] = {
        {"lying on the face", btVector3(0.5f, 0.49f, 0.5f), btVector3(1.5f, 0.49f, 1.0f), 2},
        {"one end beyond the hypotenuse", btVector3(0.5f, 0.49f, 0.5f), btVector3(3.5f, 0.49f, 3.5f), 2},
        {"beside an edge", btVector3(-0.3f, 0.2f, 1.0f), btVector3(-0.3f, 0.2f, 2.0f), 1},
        {"upright over the face", btVector3(1.0f, 0.45f, 1.0f), btVector3(1.0f, 2.45f, 1.0f), 1},
        {"above the reach", btVector3(1.0f, 0.6f, 1.0f), btVector3(2.0f, 0.6f, 1.0f), 0},
        {"beyond one edge's side", btVector3(-2.0f, 0.2f, 1.0f), btVector3(-2.0f, 0.2f, 3.0f), 0},
        {"crossing the face", btVector3(1.0f, -0.5f, 1.0f), btVector3(1.0f, 0.5f, 1.0f), kDeepPenetration},
        {"under the face", btVector3(0.5f, -0.49f, 0.5f), btVector3(1.5f, -0.49f, 1.0f), 2},
    };
    for (const PoseCase& c : cases) EXPECT_EQ(ExpectSameContacts(c.p, c.q, v, c.name), c.contacts) << c.name;
}

TEST(CapsuleContactsTest, DegenerateTrianglesTouchNothingEitherWay) {
    const btVector3 line[3] = {btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(2, 0, 0)};
    const btVector3 point[3] = {btVector3(1, 0, 1), btVector3(1, 0, 1), btVector3(1, 0, 1)};
    const btVector3 p(0.5f, 0.3f, 0.0f);
    const btVector3 q(1.5f, 0.3f, 0.0f);
    EXPECT_EQ(ExpectSameContacts(p, q, line, "collinear corners"), 0);
    EXPECT_EQ(ExpectSameContacts(p, q, point, "one corner thrice"), 0);
}

// Road-like triangles of every tilt and size with capsules all around them: the routes never differ.
TEST(CapsuleContactsTest, APreparedTriangleGivesTheSameContactsOverManyPoses) {
    std::mt19937 rng(20241226);
    std::uniform_real_distribution<float> corner(-3.0f, 3.0f);
    std::uniform_real_distribution<float> near(-1.5f, 1.5f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int found[4] = {0, 0, 0, 0};  // deep, none, one, two
    for (int t = 0; t < 400; ++t) {
        btVector3 v[3];
        for (btVector3& c : v) c.setValue(corner(rng), 0.3f * corner(rng), corner(rng));
        const btVector3 centre = (v[0] + v[1] + v[2]) / 3.0f;
        for (int k = 0; k < 50; ++k) {
            const btVector3 mid = centre + btVector3(near(rng), 0.4f * near(rng), near(rng));
            btVector3 axis(unit(rng), 0.3f * unit(rng), unit(rng));
            if (axis.length2() < 1e-6f) axis.setValue(1, 0, 0);
            axis = axis.normalized() * 0.8f;
            const int count = ExpectSameContacts(mid + axis, mid - axis, v,
                                                 "triangle " + std::to_string(t) + " pose " + std::to_string(k));
            ++found[count == kDeepPenetration ? 0 : count + 1];
        }
    }
    // The sweep reaches every outcome, so every branch was compared.
    for (int outcome = 0; outcome < 4; ++outcome) EXPECT_GT(found[outcome], 100) << "outcome " << outcome;
}

}  // namespace
}  // namespace engine::detail
