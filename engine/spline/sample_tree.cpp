#include "engine/spline/sample_tree.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A bound is trusted to skip a box only with this much to spare.
constexpr float kBoundSafety = 0.99999f;
// Deep enough for any tree of int-indexed samples: a depth-first walk holds at most one entry per
// level plus one.
constexpr int kStackSize = 64;
// A local answer is trusted only with this much to spare on the clearance (squared), far above the
// rounding of the float distances on both sides of the comparison.
constexpr float kClearanceSafety = 0.999f;
// Re-centrings of the local walk before the tree takes over: a car moves a sample or two per step.
constexpr int kLocalRounds = 4;

bool Overlaps(int first, int last, int rangeFirst, int rangeLast) {
    return first <= last && last >= rangeFirst && first <= rangeLast;
}

}  // namespace

float SampleTree::BoxSqrDistance(const Node& node, const Vec3& query) {
    const float gx = std::max(std::max(node.min.x - query.x, query.x - node.max.x), 0.0f);
    const float gy = std::max(std::max(node.min.y - query.y, query.y - node.max.y), 0.0f);
    const float gz = std::max(std::max(node.min.z - query.z, query.z - node.max.z), 0.0f);
    return gx * gx + gy * gy + gz * gz;
}

void SampleTree::Build(const std::vector<Vec3>& positions) {
    const int count = static_cast<int>(positions.size());
    const int leaves = std::max(1, (count + kLeafSize - 1) / kLeafSize);
    leafBase_ = 1;
    while (leafBase_ < leaves) leafBase_ *= 2;
    nodes_.assign(static_cast<size_t>(2 * leafBase_), Node{});

    for (int leaf = 0; leaf < leaves; ++leaf) {
        Node& node = nodes_[static_cast<size_t>(leafBase_ + leaf)];
        node.first = leaf * kLeafSize;
        node.last = std::min(count, node.first + kLeafSize) - 1;
        if (node.first > node.last) continue;
        node.min = node.max = positions[static_cast<size_t>(node.first)];
        for (int i = node.first + 1; i <= node.last; ++i) {
            node.min = glm::min(node.min, positions[static_cast<size_t>(i)]);
            node.max = glm::max(node.max, positions[static_cast<size_t>(i)]);
        }
    }
    for (int k = leafBase_ - 1; k >= 1; --k) {
        const Node& a = nodes_[static_cast<size_t>(2 * k)];
        const Node& b = nodes_[static_cast<size_t>(2 * k + 1)];
        Node& node = nodes_[static_cast<size_t>(k)];
        const bool hasA = a.first <= a.last;
        const bool hasB = b.first <= b.last;
        if (hasA && hasB) {
            node = {glm::min(a.min, b.min), glm::max(a.max, b.max), a.first, b.last};
        } else if (hasA) {
            node = a;
        } else if (hasB) {
            node = b;
        }
    }

    BuildClearance(positions, kNearReach, nearClearance_);
    BuildClearance(positions, kLocalReach, clearance_);
}

void SampleTree::BuildClearance(const std::vector<Vec3>& positions, int reach,
                                std::vector<float>& clearance) const {
    const int count = static_cast<int>(positions.size());
    clearance.assign(static_cast<size_t>(count), kInfinity);
    for (int i = 0; i < count; ++i) {
        const Vec3& p = positions[static_cast<size_t>(i)];
        float nearest = kInfinity;
        const int before = Nearest(positions, p, 0, i - reach - 1);
        const int after = Nearest(positions, p, i + reach + 1, count - 1);
        for (int j : {before, after}) {
            if (j >= 0) nearest = std::min(nearest, SqrDistance(p, positions[static_cast<size_t>(j)]));
        }
        clearance[static_cast<size_t>(i)] = nearest;
    }
}

int SampleTree::LocalNearest(const std::vector<Vec3>& positions, const Vec3& query, int start, int reach,
                             const std::vector<float>& clearance) const {
    const int count = static_cast<int>(positions.size());
    if (start < 0 || start >= count || static_cast<int>(clearance.size()) != count) return -1;
    // The first, lowest nearest position of `first..last`, or `bestSoFar` when it is as near; `lower` says
    // the range lies below the best so far, so that a tie goes to the range, as a scan from below finds it.
    auto scan = [&](int first, int last, bool lower, int& best, float& bestDistance) {
        for (int i = first; i <= last; ++i) {
            const float d = SqrDistance(query, positions[static_cast<size_t>(i)]);
            if (d < bestDistance || (lower && d == bestDistance && i < best)) {
                best = i;
                bestDistance = d;
            }
        }
    };
    int centre = start;
    int scannedFrom = 0;
    int scannedTo = -1;
    float centreDistance = 0.0f;
    for (int round = 0; round < kLocalRounds; ++round) {
        const int from = std::max(centre - reach, 0);
        const int to = std::min(centre + reach, count - 1);
        int best = from;
        float bestDistance = 0.0f;
        if (scannedTo < scannedFrom) {
            bestDistance = SqrDistance(query, positions[static_cast<size_t>(from)]);
            scan(from + 1, to, false, best, bestDistance);
        } else {
            // The centre is the first nearest of the window scanned before, which holds the overlap of
            // the two windows: only the positions new to this window are compared with it.
            best = centre;
            bestDistance = centreDistance;
            if (from < scannedFrom) scan(from, scannedFrom - 1, true, best, bestDistance);
            if (to > scannedTo) scan(scannedTo + 1, to, false, best, bestDistance);
        }
        scannedFrom = from;
        scannedTo = to;
        if (best != centre) {
            centre = best;
            centreDistance = bestDistance;
            continue;
        }
        // Every position within reach of `best` was compared above. One farther away, at j, is at least
        // |p_j - p_best| - |q - p_best| >= clearance - |q - p_best| from the query, which is more than
        // |q - p_best| when 4 |q - p_best|^2 < clearance^2.
        return 4.0f * bestDistance < clearance[static_cast<size_t>(best)] * kClearanceSafety ? best : -1;
    }
    return -1;
}

int SampleTree::NearestFrom(const std::vector<Vec3>& positions, const Vec3& query, int start) const {
    const int near = LocalNearest(positions, query, start, kNearReach, nearClearance_);
    if (near >= 0) return near;
    const int local = LocalNearest(positions, query, start, kLocalReach, clearance_);
    if (local >= 0) return local;
    return Nearest(positions, query, 0, static_cast<int>(positions.size()) - 1);
}

int SampleTree::Nearest(const std::vector<Vec3>& positions, const Vec3& query, int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(positions.size()) - 1);
    if (first > last || nodes_.size() < 2) return -1;

    struct Entry {
        int node;
        float bound;
    };
    Entry stack[kStackSize];
    int top = 0;
    stack[top++] = {1, BoxSqrDistance(nodes_[1], query)};
    float best = kInfinity;
    int bestIndex = -1;

    while (top > 0) {
        const Entry entry = stack[--top];
        if (entry.bound * kBoundSafety > best) continue;
        const Node& node = nodes_[static_cast<size_t>(entry.node)];
        if (!Overlaps(node.first, node.last, first, last)) continue;

        if (entry.node >= leafBase_) {
            const int from = std::max(node.first, first);
            const int to = std::min(node.last, last);
            for (int i = from; i <= to; ++i) {
                const float d = SqrDistance(query, positions[static_cast<size_t>(i)]);
                if (d < best || (d == best && i < bestIndex)) {
                    best = d;
                    bestIndex = i;
                }
            }
            continue;
        }

        const int a = 2 * entry.node;
        const int b = a + 1;
        const Node& nodeA = nodes_[static_cast<size_t>(a)];
        const Node& nodeB = nodes_[static_cast<size_t>(b)];
        const float boundA =
            Overlaps(nodeA.first, nodeA.last, first, last) ? BoxSqrDistance(nodeA, query) : kInfinity;
        const float boundB =
            Overlaps(nodeB.first, nodeB.last, first, last) ? BoxSqrDistance(nodeB, query) : kInfinity;
        // The nearer box is opened first so that the best distance shrinks early.
        const Entry nearer = boundA <= boundB ? Entry{a, boundA} : Entry{b, boundB};
        const Entry farther = boundA <= boundB ? Entry{b, boundB} : Entry{a, boundA};
        if (farther.bound != kInfinity && !(farther.bound * kBoundSafety > best)) stack[top++] = farther;
        if (nearer.bound != kInfinity && !(nearer.bound * kBoundSafety > best)) stack[top++] = nearer;
    }
    return bestIndex;
}

int SampleTree::NearestByScan(const std::vector<Vec3>& positions, const Vec3& query, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(positions.size()) - 1);
    float best = kInfinity;
    int bestIndex = -1;
    for (int i = first; i <= last; ++i) {
        const float d = SqrDistance(query, positions[static_cast<size_t>(i)]);
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

}  // namespace engine
