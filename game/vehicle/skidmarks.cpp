/*
 * Lays skid sections into a fixed ring and mirrors each one as a quad in a mesh whose arrays get
 * their full size in the constructor. AddSkidMark filters the point, fills the slot at markIndex,
 * gives a trail's first section its edges once a second one joins it, and then has WriteQuad turn
 * the slot into vertices. The index it returns is what the caller passes back to continue, so
 * several wheels can keep separate chains in one ring.
 */
#include "game/vehicle/skidmarks.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector.h"
#include "engine/core/transform.h"

namespace Torvik {

namespace {

constexpr size_t kVerticesPerSection = 4;
constexpr size_t kIndicesPerSection = 6;
// Farther than this from the section it would continue, a point starts a trail of its own: the wheel
// has jumped (a teleport, a landing) rather than slid.
constexpr float kJoinDistanceSquare = Skidmarks::MinDistanceSquare * 10.0f;

// The lower bound is 0 for reading a section and -1 for continuing one, where -1 means there is
// none before it.
void CheckIndex(int32_t index, int32_t low) {
    if (index < low || index >= Skidmarks::MaxSkidMarks) {
        throw engine::IndexError(
            fmt::format("skid mark section {} outside {}..{}", index, low, Skidmarks::MaxSkidMarks - 1));
    }
}

}  // namespace

// Fills the parts of the mesh that stay fixed: 2048 sections make 8192 vertices and 12288 indices.
// Until a section is written its four vertices share one point and are clear, so its triangles
// have no area. Later writes touch positions, normals and colours, but not indices or uvs.
Skidmarks::Skidmarks()
    : skidmarks(static_cast<size_t>(MaxSkidMarks)), marksMesh(std::make_shared<engine::Mesh>()) {
    const size_t vertices = static_cast<size_t>(MaxSkidMarks) * kVerticesPerSection;
    marksMesh->positions.assign(vertices, engine::Vec3(0.0f));
    marksMesh->normals.assign(vertices, engine::Vec3(0.0f, 1.0f, 0.0f));
    marksMesh->uvs.resize(vertices);
    marksMesh->colors.assign(vertices, engine::Color::clear());
    marksMesh->indices.resize(static_cast<size_t>(MaxSkidMarks) * kIndicesPerSection);
    for (size_t i = 0; i < static_cast<size_t>(MaxSkidMarks); ++i) {
        // Section 1 owns vertices 4 to 7, and its two triangles are 4, 6, 7 and 4, 7, 5.
        const auto v = static_cast<uint32_t>(i * kVerticesPerSection);
        // Back left, back right, front left, front right: clockwise seen from above.
        const uint32_t quad[kIndicesPerSection] = {v, v + 2, v + 3, v, v + 3, v + 1};
        for (size_t k = 0; k < kIndicesPerSection; ++k)
            marksMesh->indices[i * kIndicesPerSection + k] = quad[k];
        marksMesh->uvs[v] = engine::Vec2(0.0f, 0.0f);
        marksMesh->uvs[v + 1] = engine::Vec2(1.0f, 0.0f);
        marksMesh->uvs[v + 2] = engine::Vec2(0.0f, 1.0f);
        marksMesh->uvs[v + 3] = engine::Vec2(1.0f, 1.0f);
    }
}

void Skidmarks::Awake() {
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<engine::MeshRenderer>();
    renderer->mesh = marksMesh;
    // Without a designer material the renderer keeps the materials it has.
    if (skidmarksMaterial) renderer->SetMaterials({skidmarksMaterial});
    marksRenderer = renderer;
}

const Skidmarks::MarkSection& Skidmarks::Section(int32_t index) const {
    CheckIndex(index, 0);
    return skidmarks[static_cast<size_t>(index)];
}

const engine::Mesh& Skidmarks::mesh() const { return *marksMesh; }

int32_t Skidmarks::AddSkidMark(const engine::Vec3& pos, const engine::Vec3& normal, float opacity,
                               int32_t lastIndex) {
    // Checked before the opacity, so a bad index throws even for a mark that would be refused.
    CheckIndex(lastIndex, -1);
    if (opacity > 1.0f) opacity = 1.0f;
    // Also refuses NaN, which no byte conversion may see.
    if (!(opacity >= 0.0f)) return -1;
    // The cast truncates: 0.003 gives 0.765 and so 0, which is refused, while 0.004 gives 1.02 and
    // so 1.
    const auto alpha = static_cast<uint8_t>(opacity * 255.0f);
    if (alpha == 0) return -1;

    const engine::Vec3 newPos = pos + normal * contact_Offset;
    engine::Vec3 step(0.0f);
    if (lastIndex != -1) {
        // Both ends already carry the lift along their normals, so on flat ground it cancels out
        // of the distance.
        step = newPos - skidmarks[static_cast<size_t>(lastIndex)].Pos;
        const float distanceSquare = engine::Vector3::SqrMagnitude(step);
        // The limits are squares, 0.0625 and 0.625. A step of 0.2 (0.04) adds nothing, 0.5 (0.25)
        // joins, and 0.8 (0.64) starts a new trail.
        if (distanceSquare < MinDistanceSquare) return lastIndex;
        if (distanceSquare > kJoinDistanceSquare) lastIndex = -1;
    }

    const int32_t index = markIndex;
    MarkSection& section = skidmarks[static_cast<size_t>(index)];
    section.Pos = newPos;
    section.Normal = normal;
    section.Colour = skidmarkColor;
    section.Colour.a = static_cast<uint8_t>(static_cast<float>(alpha) * MaxOpacity);
    section.LastIndex = lastIndex;
    // The second test covers a ring that has come round to the very section being continued: its
    // slot has just been overwritten, so nothing is left to join.
    if (lastIndex == -1 || lastIndex == index) {
        // A trail start has no direction yet; its edges are set when the next section joins it.
        section.LastIndex = -1;
        section.Posl = section.Posr = newPos;
        section.Tangent = engine::Vec4(0.0f);
    } else {
        // With the normal up (0,1,0) and a step along z, the cross product points along +x. A
        // width of 0.3 then puts the edges 0.15 to either side.
        const engine::Vec3 right = engine::Vector3::Normalize(engine::Vector3::Cross(normal, step));
        const engine::Vec3 half = right * (SkidmarkWidth * 0.5f);
        section.Posl = newPos - half;
        section.Posr = newPos + half;
        section.Tangent = engine::Vec4(right, 1.0f);
        MarkSection& previous = skidmarks[static_cast<size_t>(lastIndex)];
        // A trail start still has both edges at its centre. It borrows the direction of this first
        // step, so that the trail begins at full width rather than at a point.
        if (previous.LastIndex == -1) {
            previous.Posl = previous.Pos - half;
            previous.Posr = previous.Pos + half;
            previous.Tangent = section.Tangent;
        }
    }
    // Must come after the previous section got its edges, because the quad copies them.
    WriteQuad(index);
    markIndex = (markIndex + 1) % MaxSkidMarks;
    return index;
}

// Rebuilds the four vertices of one section from the ring. The quad holds copies of the previous
// section's edges, so overwriting that section later leaves this quad as it is.
void Skidmarks::WriteQuad(int32_t index) {
    const MarkSection& section = skidmarks[static_cast<size_t>(index)];
    const size_t v = static_cast<size_t>(index) * kVerticesPerSection;
    engine::Mesh& m = *marksMesh;
    const engine::Mat4 worldToLocal = transform().worldToLocalMatrix();
    // Points take w = 1 so that the object's translation applies; directions take w = 0 to leave
    // it out, and are normalized again because the matrix may scale.
    auto local = [&](const engine::Vec3& p) { return engine::Vec3(worldToLocal * engine::Vec4(p, 1.0f)); };
    auto localDirection = [&](const engine::Vec3& d) {
        return engine::Vector3::Normalize(engine::Vec3(worldToLocal * engine::Vec4(d, 0.0f)));
    };
    const engine::Color colour = section.Colour.ToColor();
    // Collapsing the quad to a clear point also wipes whatever an earlier round of the ring drew
    // in this slot.
    if (section.LastIndex == -1) {
        const engine::Vec3 p = local(section.Pos);
        for (size_t k = 0; k < kVerticesPerSection; ++k) {
            m.positions[v + k] = p;
            m.normals[v + k] = localDirection(section.Normal);
            m.colors[v + k] = engine::Color::clear();
        }
    } else {
        const MarkSection& previous = skidmarks[static_cast<size_t>(section.LastIndex)];
        m.positions[v] = local(previous.Posl);
        m.positions[v + 1] = local(previous.Posr);
        m.positions[v + 2] = local(section.Posl);
        m.positions[v + 3] = local(section.Posr);
        m.normals[v] = m.normals[v + 1] = localDirection(previous.Normal);
        m.normals[v + 2] = m.normals[v + 3] = localDirection(section.Normal);
        // Each end keeps its own section's colour, so a change of opacity blends along the quad.
        m.colors[v] = m.colors[v + 1] = previous.Colour.ToColor();
        m.colors[v + 2] = m.colors[v + 3] = colour;
    }
    ++meshRevision;
    // The reference is empty until Awake has run; the mesh and its revision move on regardless.
    if (engine::MeshRenderer* renderer = marksRenderer.Get()) renderer->meshRevision = meshRevision;
}

}  // namespace Torvik
