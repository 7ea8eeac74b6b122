/*
 * Stores position, rotation in degrees and scale relative to the parent, and works out world
 * values on each call by walking m_parent up to the root, so a moved parent shows in its children
 * at once. World setters convert into the parent's space and end in the local setters, which stamp
 * a new version through Touch. SetParent changes both sides of the link, m_parent and the parent's
 * m_children, and switches activation only after the object is in place.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace engine
{

namespace
{
// Shared by all transforms and only counted up, so a later change carries a higher number than
// every earlier one; Version relies on this.
unsigned long s_versionCounter = 0;
}

// Combines two maps so that p_inner is applied first and this one second. With an outer scale of 2
// and offset 5, an inner offset of 3 ends up at 2 * 3 + 5 = 11. Depth is only added, never scaled
// or rotated.
Transform::Affine Transform::Affine::Then(const Affine& p_inner) const
{
    Affine m;
    m.a = a * p_inner.a + c * p_inner.b;
    m.b = b * p_inner.a + d * p_inner.b;
    m.c = a * p_inner.c + c * p_inner.d;
    m.d = b * p_inner.c + d * p_inner.d;
    m.tx = a * p_inner.tx + c * p_inner.ty + tx;
    m.ty = b * p_inner.tx + d * p_inner.ty + ty;
    m.tz = tz + p_inner.tz;
    return m;
}

Transform::Affine Transform::Affine::Inverse() const
{
    float det = a * d - b * c;
    Affine m;
    if (std::fabs(det) < 1e-20f)
    {
        // A zero scale collapses space; keep only the translation so queries stay finite.
        m.tx = -tx;
        m.ty = -ty;
        m.tz = -tz;
        return m;
    }
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // The offset has to be undone in the inverted axes: scale 2 with offset 10 inverts to scale
    // 0.5 with offset -5.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    m.tz = -tz;
    return m;
}

Transform::Affine Transform::LocalMatrix() const
{
    float radians = m_localRotation * DEG2RAD;
    float cs = std::cos(radians), sn = std::sin(radians);
    Affine m;
    // (a, b) is where the local x axis lands and (c, d) where the y axis lands, scale first and
    // rotation second. At 90 degrees with x scale 2, the point (1, 0) goes to (0, 2).
    m.a = cs * m_localScale.x;
    m.b = sn * m_localScale.x;
    m.c = -sn * m_localScale.y;
    m.d = cs * m_localScale.y;
    m.tx = m_localPosition.x;
    m.ty = m_localPosition.y;
    m.tz = m_localPosition.z;
    return m;
}

Transform::Affine Transform::WorldMatrix() const
{
    Affine m = LocalMatrix();
    // Each ancestor goes on the outside of what has been built so far; swapping the operands would
    // apply the root's transform first.
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        m = t->LocalMatrix().Then(m);
    return m;
}

void Transform::Touch()
{
    m_version = ++s_versionCounter;
}

unsigned long Transform::Version() const
{
    // The highest stamp on the way to the root, so a change to any ancestor raises the result
    // without the children being touched.
    unsigned long version = m_version;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        version = std::max(version, t->m_version);
    return version;
}

void Transform::SetLocalPosition(Vec3 p_position)
{
    m_localPosition = p_position;
    Touch();
}

void Transform::SetLocalRotation(float p_degrees)
{
    m_localRotation = p_degrees;
    Touch();
}

void Transform::SetLocalScale(Vec3 p_scale)
{
    m_localScale = p_scale;
    Touch();
}

Vec3 Transform::Position() const
{
    if (m_parent == nullptr)
        return m_localPosition;
    // The local position is given in the parent's space, so the parent's matrix applies and not
    // this transform's own.
    return m_parent->TransformPoint(m_localPosition);
}

void Transform::SetPosition(Vec3 p_position)
{
    SetLocalPosition(m_parent == nullptr ? p_position : m_parent->InverseTransformPoint(p_position));
}

float Transform::Rotation() const
{
    // A plain sum that is not wrapped: 270 under 180 gives 450. Scale plays no part, so a mirrored
    // parent does not reverse the angle.
    float rotation = m_localRotation;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        rotation += t->m_localRotation;
    return rotation;
}

void Transform::SetRotation(float p_degrees)
{
    // A world angle of 90 under a parent at 30 is stored as 60.
    SetLocalRotation(m_parent == nullptr ? p_degrees : p_degrees - m_parent->Rotation());
}

Vec3 Transform::LossyScale() const
{
    // Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with
    // uneven scale it only approximates the real stretch.
    Vec3 scale = m_localScale;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        scale = Vec3::Scale(scale, t->m_localScale);
    return scale;
}

Vec3 Transform::TransformPoint(Vec3 p_local) const
{
    return WorldMatrix().Apply(p_local);
}

Vec3 Transform::InverseTransformPoint(Vec3 p_world) const
{
    return WorldMatrix().Inverse().Apply(p_world);
}

Vec3 Transform::TransformVector(Vec3 p_local) const
{
    Affine m = WorldMatrix();
    // Leaves out tx, ty and tz: a direction or offset turns and scales with the transform but does
    // not move with it.
    return {m.a * p_local.x + m.c * p_local.y, m.b * p_local.x + m.d * p_local.y, p_local.z};
}

Vec2 Transform::Right() const
{
    return Vec2(1.0f, 0.0f).Rotated(Rotation());
}

Vec2 Transform::Up() const
{
    return Vec2(0.0f, 1.0f).Rotated(Rotation());
}

void Transform::SetParent(Transform* p_parent, bool p_worldPositionStays)
{
    if (p_parent == m_parent)
        return;
    // A cycle would keep every walk along m_parent from ending. IsChildOf already counts the
    // transform itself.
    if (p_parent != nullptr && (p_parent == this || p_parent->IsChildOf(*this)))
        throw std::invalid_argument("cannot parent \"" + GetGameObject().GetName() +
                                    "\" under its own descendant");

    GameObject& self = GetGameObject();
    // The active state and world values depend on the ancestors, so they must be read before
    // m_parent changes.
    bool wasActive = self.ActiveInHierarchy();
    Vec3 worldPosition = Position();
    float worldRotation = Rotation();
    Vec3 worldScale = LossyScale();

    if (m_parent != nullptr)
        std::erase(m_parent->m_children, this);
    m_parent = p_parent;
    GameObject::HierarchyChanged();
    if (m_parent != nullptr)
    {
        // The transform joins as the last sibling, and its object follows the new parent into that
        // parent's scene.
        m_parent->m_children.push_back(this);
        Scene& targetScene = m_parent->GetGameObject().GetScene();
        if (&targetScene != &self.GetScene())
            self.GetEngine().MoveToScene(self, targetScene);
    }

    if (p_worldPositionStays)
    {
        // m_parent is already the new one here, so these setters turn the saved world values into
        // local values under it.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vec3 parentScale = m_parent != nullptr ? m_parent->LossyScale() : Vec3{1, 1, 1};
        // World scale 3 under a parent scale of 2 is stored as 1.5. For a parent scale of almost
        // zero the world value is kept, which avoids infinities.
        auto divide = [](float value, float by) { return std::fabs(by) > 1e-12f ? value / by : value; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    // Without p_worldPositionStays no setter has run, yet the world placement may differ under the
    // new parent, so the version must rise here.
    Touch();

    // Comes last, so that activation or deactivation starts with links, scene and placement
    // settled.
    bool nowActive = self.ActiveInHierarchy();
    if (wasActive != nowActive)
    {
        if (nowActive)
            self.GetEngine().ActivateTree(self);
        else
            self.GetEngine().DeactivateTree(self);
    }
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_parent != nullptr)
        t = t->m_parent;
    return *t;
}

Transform* Transform::Find(const std::string& p_path) const
{
    const Transform* current = this;
    std::stringstream parts(p_path);
    std::string name;
    // "Body/Arm" goes down one level per part and takes the first child of that name in sibling
    // order. An empty path returns this transform itself.
    while (std::getline(parts, name, '/'))
    {
        const Transform* next = nullptr;
        for (Transform* child : current->m_children)
        {
            if (child->GetGameObject().GetName() == name)
            {
                next = child;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

size_t Transform::SiblingIndex() const
{
    if (m_parent == nullptr)
        return 0;
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<size_t>(it - m_parent->m_children.begin());
}

void Transform::SetSiblingIndex(size_t p_index)
{
    if (m_parent == nullptr)
        return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    // The index counts the siblings left after removal: moving A to 1 in A, B, C gives B, A, C.
    // Larger values are cut to the end, which SetAsLastSibling uses.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(p_index, siblings.size())), this);
    Touch();
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(SIZE_MAX);
}

bool Transform::IsChildOf(const Transform& p_ancestor) const
{
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->m_parent)
        if (t == &p_ancestor)
            return true;
    return false;
}

} // namespace engine
