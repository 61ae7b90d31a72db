#pragma once
// Skidmarks: draws the skid trails of every wheel that feeds it as one mesh. Trails are chains of
// sections in a ring of MaxSkidMarks; a new section joins the one it continues with a quad, and once the
// ring is full the oldest sections are overwritten. Everything is made with the component: adding a
// section writes its own quad into the mesh and allocates nothing.
//
// Sections are in world space; the mesh is in the object's local space, as its renderer draws it, so
// the object should stay where it is (the world origin is the natural place for it).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace Torvik {

class Skidmarks : public engine::Behaviour {
public:
    Skidmarks();

    static constexpr int32_t MaxSkidMarks = 2048;
    // Lifts the marks off the ground so that they do not flicker into it.
    static constexpr float contact_Offset = 0.02f;
    static constexpr float MinDistance = 0.25f;
    static constexpr float MinDistanceSquare = MinDistance * MinDistance;
    static constexpr float MaxOpacity = 1.0f;

    struct MarkSection {
        engine::Vec3 Pos{0.0f};
        engine::Vec3 Normal{0.0f};
        engine::Vec4 Tangent{0.0f};
        engine::Vec3 Posl{0.0f};
        engine::Vec3 Posr{0.0f};
        engine::Color32 Colour{0, 0, 0, 0};
        int32_t LastIndex = -1;
    };

    // Designer-set.
    engine::MaterialRef skidmarksMaterial;
    float SkidmarkWidth = 0.3f;
    // The rubber's colour; each section takes its own opacity.
    engine::Color32 skidmarkColor{24, 24, 24, 255};

    // Lays a section at pos + normal x contact_Offset continuing section `lastIndex` (-1 starts a trail)
    // and returns its index. Opacity above 1 counts as 1; one that is negative or too faint for an 8-bit
    // alpha adds nothing and returns -1. A point closer than MinDistance to section `lastIndex` adds
    // nothing and returns `lastIndex`; one more than about 0.79 away starts a new trail instead.
    // IndexError for a `lastIndex` outside -1..MaxSkidMarks-1.
    int32_t AddSkidMark(const engine::Vec3& pos, const engine::Vec3& normal, float opacity,
                        int32_t lastIndex);

    // IndexError outside 0..MaxSkidMarks-1.
    const MarkSection& Section(int32_t index) const;
    // The section the next AddSkidMark writes.
    int32_t NextIndex() const { return markIndex; }
    // Section i is drawn by vertices 4i..4i+3 and indices 6i..6i+5; a trail's first section, and a slot
    // never written, draws nothing.
    const engine::Mesh& mesh() const;
    // Moves on with every change of the mesh, so that whoever uploads it knows when to.
    uint64_t MeshRevision() const { return meshRevision; }

protected:
    // Hands the mesh to the MeshRenderer on the object, adding one when there is none.
    void Awake() override;

private:
    void WriteQuad(int32_t index);

    std::vector<MarkSection> skidmarks;
    std::shared_ptr<engine::Mesh> marksMesh;
    engine::Ref<engine::MeshRenderer> marksRenderer;
    int32_t markIndex = 0;
    uint64_t meshRevision = 0;
};

}  // namespace Torvik
