#pragma once
// Position, z rotation (degrees) and scale of a GameObject, relative to its parent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine
{

class Transform final : public Component
{
  public:
    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p_position);
    /// Degrees, counter-clockwise.
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float p_degrees);
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 p_scale);

    Vec3 Position() const;
    void SetPosition(Vec3 p_position);
    float Rotation() const;
    void SetRotation(float p_degrees);
    /// Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 p_local) const;
    Vec3 InverseTransformPoint(Vec3 p_world) const;
    /// Rotates (and scales) a direction into world space.
    Vec3 TransformVector(Vec3 p_local) const;
    /// The local x axis in world space, unit length.
    Vec2 Right() const;
    Vec2 Up() const;

    Transform* Parent() const { return m_parent; }
    /// Re-parents; with p_worldPositionStays the world placement is kept, else the local one.
    /// A parent in another scene moves the object (and its children) into that scene.
    void SetParent(Transform* p_parent, bool p_worldPositionStays = true);
    Transform& Root();
    size_t ChildCount() const { return m_children.size(); }
    Transform& GetChild(size_t p_index) const { return *m_children.at(p_index); }
    const std::vector<Transform*>& Children() const { return m_children; }
    /// A child by name, or by a path of names ("Walls/Floor"); nullptr if there is none.
    Transform* Find(const std::string& p_path) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t p_index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& p_ancestor) const;

    /// Incremented by every change of this transform or an ancestor's; lets systems skip work.
    unsigned long Version() const;

  private:
    friend class GameObject;
    friend class Engine;

    struct Affine
    {
        float a = 1, b = 0, c = 0, d = 1; // x' = a x + c y + tx; y' = b x + d y + ty
        float tx = 0, ty = 0, tz = 0;
        Affine Then(const Affine& p_inner) const;
        Affine Inverse() const;
        Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    };
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    void Touch();

    Vec3 m_localPosition;
    float m_localRotation = 0.0f;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    unsigned long m_version = 0;
};

} // namespace engine
