#pragma once
// PathGenerator: builds a ribbon mesh along a spline, the road surface (and from it the road's collider)
// or a map's drawn path. Only the clip range of the spline is generated, so a path can be drawn up to
// a point and grown over time.
//
// The ribbon is `width` wide (times each sample's size) and centred on the spline, facing the spline's
// up; with a thickness it becomes a slab with an underside and side walls below the surface, open at its
// two ends. Rows of vertices lie at both clip ends, at every cached spline sample between them and at
// the edges and centre marks of every colour key, so that a key's peak is drawn even between samples.
// Texture coordinates: u runs 0..uvScale.x from left to right, v is the distance from the spline's start
// times uvScale.y, so a texture stays put while the clip range moves. Vertex colours are the path's
// colour times the spline's, with the colour keys blended over them in order.
//
// The mesh is in the local space of this component's object. It is rebuilt when something it depends on
// has changed (its settings, the spline's samples, its object's pose) at the next call of mesh(), never
// otherwise; after the first build at the full clip range rebuilding allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/render/dynamic_mesh_source.h"
#include "engine/render/mesh.h"
#include "engine/spline/path_color_key.h"
#include "engine/spline/spline_computer.h"

namespace engine {

class PathGenerator : public Behaviour, public DynamicMeshSource {
public:
    Ref<SplineComputer> spline() const { return spline_; }
    void SetSpline(SplineComputer* spline);

    float width() const { return width_; }
    void SetWidth(float width);  // finite and >= 0, ArgumentError otherwise
    float thickness() const { return thickness_; }
    void SetThickness(float thickness);  // 0 for a flat ribbon; finite and >= 0

    double clipFrom() const { return clipFrom_; }
    double clipTo() const { return clipTo_; }
    // Percents, clamped to 0..1; from > to or not a number throws ArgumentError. An empty range gives
    // an empty mesh.
    void SetClipRange(double from, double to);

    Color color() const { return color_; }
    void SetColor(Color color);
    Vec2 uvScale() const { return uvScale_; }
    void SetUvScale(Vec2 scale);

    const std::vector<PathColorKey>& colorKeys() const { return colorKeys_; }
    // Keys need from <= to (ArgumentError otherwise); SetColorKey throws IndexError outside the keys.
    int AddColorKey(PathColorKey key);
    void SetColorKey(int index, PathColorKey key);
    void ClearColorKeys();

    // The mesh, rebuilt first when it is out of date. NullReferenceError without a spline; a spline
    // that cannot be evaluated yet (too few points) gives an empty mesh.
    const Mesh& mesh();
    // Rebuilds now.
    void Rebuild();
    // Moves on with every rebuild, for whoever uploads or cooks the mesh.
    uint32_t meshVersion() const { return meshVersion_; }

    // For a MeshRenderer that draws this path (SetSource).
    const Mesh& CurrentMesh() override { return mesh(); }
    uint64_t CurrentMeshRevision() const override { return meshVersion_; }

private:
    bool IsStale() const;
    void AddRow(const SplineSample& sample, double distance, const Mat4& worldToLocal,
                const Mat3& normalToLocal);
    void AddFaces(uint32_t rowStart, uint32_t nextRowStart);
    Color RowColor(const SplineSample& sample) const;

    Ref<SplineComputer> spline_;
    float width_ = 1.0f;
    float thickness_ = 0.0f;
    double clipFrom_ = 0.0;
    double clipTo_ = 1.0;
    Color color_ = Color::white();
    Vec2 uvScale_{1.0f, 1.0f};
    std::vector<PathColorKey> colorKeys_;

    Mesh mesh_;
    std::vector<double> rows_;
    bool dirty_ = true;
    uint32_t meshVersion_ = 0;
    ObjectId builtSpline_;
    uint32_t builtSplineVersion_ = 0;
    Mat4 builtMatrix_{1.0f};
};

}  // namespace engine
