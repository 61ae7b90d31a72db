#pragma once
// Transform: an object's pose. Local position, rotation and scale are stored; the world pose is
// derived from the parents and cached until something above changes.
#include "engine/core/component.h"
#include "engine/core/math/types.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;

    // World pose.
    Vec3 position() const;
    void SetPosition(const Vec3& position);
    Quat rotation() const;
    void SetRotation(const Quat& rotation);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    // Scale as seen from the world (approximate under rotated non-uniform parents, as usual).
    Vec3 lossyScale() const;

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);
    void SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation);

    // Directions of the local axes in the world.
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    // Turns the object so that its forward points along `direction` (its up stays as close to world up
    // as it can).
    void SetForward(const Vec3& direction);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& point) const;
    Vec3 InverseTransformPoint(const Vec3& point) const;
    // Directions are rotated only; vectors are also scaled.
    Vec3 TransformDirection(const Vec3& direction) const;
    Vec3 InverseTransformDirection(const Vec3& direction) const;
    Vec3 TransformVector(const Vec3& vector) const;
    Vec3 InverseTransformVector(const Vec3& vector) const;

    void LookAt(const Vec3& worldPosition, const Vec3& worldUp = Vec3(0, 1, 0));
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void Translate(const Vec3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

    // Hierarchy, as seen through transforms.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root() const;
    size_t childCount() const;
    Transform& GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Set whenever the pose changes; cleared by whoever watches it.
    bool hasChanged = true;

private:
    friend class GameObject;
    void MarkWorldDirty();
    void UpdateWorld() const;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    mutable bool worldDirty_ = true;
    // The inverse is kept too: a body's pose is written back in world terms after every physics step,
    // and its parent, which rarely moves, would otherwise invert its matrix every time.
    mutable bool inverseStale_ = true;
    mutable Mat4 localToWorld_{1.0f};
    mutable Mat4 worldToLocal_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
