/*
 * Stores a local pose and works out the world pose on demand. World setters convert their value
 * into the parent's frame and end in a local setter, which stores it and marks the subtree dirty.
 * World getters go through UpdateWorld, which brings the parents up to date before it refills the
 * cached matrix and rotation. The inverse matrix has a stale flag of its own and is computed only
 * when asked for. Const getters write these caches, so concurrent reads of one hierarchy need
 * outside locking.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"

namespace engine {

void Transform::MarkWorldDirty() {
    // Set ahead of the early return, so a watcher that has cleared the flag still notices a change
    // made while this node's world pose is dirty.
    hasChanged = true;
    // A dirty node always has dirty descendants, so an already dirty subtree needs no walk; its inverse
    // was marked stale with it.
    if (worldDirty_) return;
    worldDirty_ = true;
    inverseStale_ = true;
    GameObject& go = gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) go.GetChild(i).transform().MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    // translate * rotate * scale, written out: the rotation's columns scaled, the position last. The two
    // 4x4 products it replaces only added zeros to these same values.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 local;
    local[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    local[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    local[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    local[3] = glm::vec4(localPosition_, 1.0f);
    if (const Transform* p = parent()) {
        localToWorld_ = p->localToWorldMatrix() * local;
        // Rotation is composed on its own instead of being taken from the matrix, where scale and
        // shear are mixed in. Normalizing keeps rounding errors from growing down a deep chain.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    // Reading the parent above has already cleaned it, so a clean node has clean ancestors.
    // MarkWorldDirty's early return depends on this rule.
    worldDirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) UpdateWorld();
    return localToWorld_;
}

Mat4 Transform::worldToLocalMatrix() const {
    // This must come before the inverse is computed, as it refreshes the matrix being inverted.
    // Refreshing leaves inverseStale_ set, so callers that only need the forward matrix do not pay
    // for an inversion.
    const Mat4& toWorld = localToWorldMatrix();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(toWorld);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& position) {
    const Transform* p = parent();
    // The stored value is relative to the parent: under an unrotated, unscaled parent at (10, 0,
    // 0), world (12, 0, 0) is stored as (2, 0, 0).
    SetLocalPosition(p ? p->InverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* p = parent();
    // Solves world = parent * local for the local rotation, which is why the parent's inverse
    // stands on the left.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

Vec3 Transform::eulerAngles() const { return Quaternion::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies the local scales axis by axis up to the root and ignores rotation: a parent of
    // (2, 1, 1) and a child of (3, 1, 1) give (6, 1, 1) even if the child is turned.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    // UpdateWorld's mat3_cast expects a unit quaternion, and repeated Rotate calls would otherwise
    // drift away from one.
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

Vec3 Transform::localEulerAngles() const { return Quaternion::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkWorldDirty();
}

void Transform::SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

void Transform::SetForward(const Vec3& direction) {
    SetRotation(Quaternion::LookRotation(direction, Vec3(0, 1, 0)));
}

Vec3 Transform::TransformPoint(const Vec3& point) const {
    return Vec3(localToWorldMatrix() * Vec4(point, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
    return Vec3(worldToLocalMatrix() * Vec4(point, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& direction) const { return rotation() * direction; }
Vec3 Transform::InverseTransformDirection(const Vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}
// Mat3 keeps only the upper-left 3x3 part, so translation drops out while rotation and scale
// remain.
Vec3 Transform::TransformVector(const Vec3& vector) const { return Mat3(localToWorldMatrix()) * vector; }
Vec3 Transform::InverseTransformVector(const Vec3& vector) const {
    return Mat3(worldToLocalMatrix()) * vector;
}

void Transform::LookAt(const Vec3& worldPosition, const Vec3& worldUp) {
    Vec3 direction = worldPosition - position();
    // The limit applies to the squared length, so a target closer than 1e-6 units gives no usable
    // direction and the rotation is left alone.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::Translate(const Vec3& translation, Space relativeTo) {
    // In Self space the offset is rotated but not scaled, so a translation of length 1 moves the
    // object one world unit whatever its scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // the world rotation on the left to turn about the world's axes.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    Quat turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat turn = Quaternion::AngleAxis(degrees, axis);
    Vec3 offset = position() - point;
    // Turns the offset from the pivot and the object's own rotation by the same amount. Half a
    // turn about the y axis through (1, 0, 0) takes an object at (3, 0, 0) from offset (2, 0, 0)
    // to (-2, 0, 0), so it lands at (-1, 0, 0).
    SetPositionAndRotation(point + turn * offset, turn * rotation());
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform&>(*t);
}

size_t Transform::childCount() const { return gameObject().childCount(); }
Transform& Transform::GetChild(size_t index) const { return gameObject().GetChild(index).transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject().FindChild(path);
    return found ? &found->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return gameObject().IsChildOf(ancestor.gameObject());
}
int Transform::GetSiblingIndex() const { return gameObject().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
// Passes an index far beyond a realistic child count and relies on the GameObject to treat that as
// the end.
void Transform::SetAsLastSibling() { gameObject().SetSiblingIndex(1 << 30); }

}  // namespace engine
