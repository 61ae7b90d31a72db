#pragma once
// SampleTree: a bounding-box hierarchy over runs of consecutive spline samples, for nearest-sample
// queries restricted to an index range. Samples that follow each other along a track lie close
// together, so boxes over runs of them are tight and a query opens only the few near the point.
//
// The answer is exactly that of scanning every sample of the range: the same squared distances
// (SqrDistance below) are compared, ties go to the lowest index, and a box is skipped only when its
// lower bound is above the best distance found so far. Rounding cannot break that: each step of the
// box bound rounds a quantity no larger than the matching step of a sample's distance, and rounding
// is monotonic, so the bound never exceeds the distance of a sample inside the box; a safety factor
// covers even a compiler that rearranged the arithmetic.
#include <vector>

#include "engine/core/math/types.h"

namespace engine {

// The one distance measure both the tree and the reference scan compare.
inline float SqrDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

class SampleTree {
public:
    // Samples per leaf box.
    static constexpr int kLeafSize = 16;

    // Samples on either side of a start that a local search looks at: a narrow window first, which
    // vouches for its answer while the query is near the samples, then a wide one.
    static constexpr int kNearReach = 4;
    static constexpr int kLocalReach = 32;

    // Builds the boxes over `positions`, and each position's clearance; the same vector must be passed
    // to the queries.
    void Build(const std::vector<Vec3>& positions);

    // The index in [first, last] of the position nearest to `query`, the lowest one among equally
    // near positions; -1 when the range holds no position. Never allocates.
    int Nearest(const std::vector<Vec3>& positions, const Vec3& query, int first, int last) const;

    // Nearest(positions, query, 0, last index), found by walking from `start` (the answer for a point
    // that has moved a little since) while a nearer sample lies within the reach of the best one. The
    // walk's answer stands when the query is nearer to it than half its clearance (the distance to the
    // nearest position more than the reach away along the list): then every position farther along is
    // farther from the query. The walk goes with kNearReach, then with kLocalReach; when neither can
    // vouch, or for a start outside the list, the tree answers. Never allocates.
    int NearestFrom(const std::vector<Vec3>& positions, const Vec3& query, int start) const;

    // The same answer by visiting every position of the range; the reference for the tree.
    static int NearestByScan(const std::vector<Vec3>& positions, const Vec3& query, int first, int last);

private:
    struct Node {
        Vec3 min{0.0f};
        Vec3 max{0.0f};
        int first = 1;  // sample range; empty (first > last) for padding leaves
        int last = 0;
    };
    static float BoxSqrDistance(const Node& node, const Vec3& query);

    // The walk of NearestFrom with a reach and the clearances for it, or -1 when it cannot vouch for its
    // answer.
    int LocalNearest(const std::vector<Vec3>& positions, const Vec3& query, int start, int reach,
                     const std::vector<float>& clearance) const;
    void BuildClearance(const std::vector<Vec3>& positions, int reach, std::vector<float>& clearance) const;

    std::vector<Node> nodes_;  // heap order: root at 1, children of k at 2k and 2k + 1
    int leafBase_ = 1;         // index of the first leaf
    // Squared distance from each position to the nearest one more than kNearReach (kLocalReach)
    // samples away.
    std::vector<float> nearClearance_;
    std::vector<float> clearance_;
};

}  // namespace engine
