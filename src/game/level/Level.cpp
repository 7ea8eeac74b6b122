#include "game/level/Level.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/context/Run.h"
#include "game/level/Floor.h"
#include "game/level/Pod.h"
#include "game/level/Ramp.h"

#include <stdexcept>

namespace game
{

namespace
{
// Two opposite corners are enough to enclose an axis-aligned box.
void Grow(engine::Bounds& p_box, const engine::Bounds& p_other)
{
    p_box.Encapsulate(p_other.Min());
    p_box.Encapsulate(p_other.Max());
}

// An inactive object drops out together with everything below it. An active one without a sprite
// adds the root's position, not its own, so empty holders placed far away do not stretch the box.
void Collect(const engine::GameObject& p_object, engine::Vec3 p_rootPosition, engine::Bounds& p_box)
{
    if (!p_object.ActiveInHierarchy())
        return;
    if (const auto* sprite = p_object.GetComponent<engine::SpriteRenderer>())
        Grow(p_box, sprite->GetBounds());
    else
        p_box.Encapsulate(p_rootPosition);
    for (engine::Transform* child : p_object.GetTransform().Children())
        Collect(child->GetGameObject(), p_rootPosition, p_box);
}
} // namespace

float Level::GoalX() const
{
    engine::Transform& root = GetTransform();
    if (root.ChildCount() < 1 || root.GetChild(0).ChildCount() < 2)
        throw std::runtime_error("level \"" + GetGameObject().GetName() +
                                 "\" has no frame with a goal anchor");
    return root.GetChild(0).GetChild(1).Position().x;
}

engine::Bounds Level::CalculateBounds() const
{
    engine::Vec3 rootPosition = GetTransform().Position();
    const auto* rootSprite = GetComponent<engine::SpriteRenderer>();
    engine::Bounds box = rootSprite != nullptr ? rootSprite->GetBounds() : engine::Bounds{rootPosition, {}};
    for (engine::Transform* child : GetTransform().Children())
        Collect(child->GetGameObject(), rootPosition, box);
    return box;
}

// Counts direct children by tag alone, whether or not they carry a Pod component or are active.
int Level::GetPodCount() const
{
    int count = 0;
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().CompareTag("Pod"))
            ++count;
    return count;
}

void Level::AddRamp(Ramp& p_ramp)
{
    if (engine::Collider2D* collider = p_ramp.GetComponent<engine::Collider2D>())
        m_Ramps.emplace_back(collider);
}

bool Level::IsSpaceEmpty(engine::Vec2 p_worldPosition) const
{
    for (const auto& ramp : m_Ramps)
    {
        // Entries whose collider no longer exists yield null and block nothing.
        const engine::Collider2D* collider = ramp.Get();
        if (collider == nullptr)
            continue;
        engine::Bounds bounds = collider->GetBounds();
        engine::Vec3 lo = bounds.Min(), hi = bounds.Max();
        // Tests the bounding box, not the ramp's shape, so the empty corners around a tilted ramp
        // count as occupied. Points on the edge do too, and the box must span z 0.
        if (p_worldPosition.x >= lo.x && p_worldPosition.x <= hi.x && p_worldPosition.y >= lo.y &&
            p_worldPosition.y <= hi.y && lo.z <= 0.0f && hi.z >= 0.0f)
            return false;
    }
    return true;
}

void Level::EnablePods(bool p_value)
{
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().CompareTag("Pod"))
            if (Pod* pod = child->GetGameObject().GetComponent<Pod>())
                pod->SetEnabled(p_value);
}

void Level::Awake()
{
    m_Ramps.clear();
}

void Level::ActivateOnscreenPods()
{
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (camera == nullptr)
        return;
    for (Pod* pod : GetGameObject().GetComponentsInChildren<Pod>())
    {
        // Leaves out pods that are disabled, already activated or already collided, so repeated
        // calls do not spawn them again.
        if (!pod->IsEnabled() || pod->IsActivated() || pod->IsCollided())
            continue;
        engine::Vec3 viewport = camera->WorldToViewportPoint(pod->GetTransform().Position());
        // Viewport coordinates run from 0 to 1 across the screen. A pod at (0.5, 1.2) is above the
        // view and is left for a later call.
        if (viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f)
            pod->Spawn({0.0f, 1.0f});
    }
}

void Level::Start()
{
    // Measured before the search for walls, so a level without them still has its bounds.
    m_Bounds = CalculateBounds();
    engine::Transform* walls = GetTransform().Find("Walls");
    if (walls == nullptr)
        return;
    m_Floor = walls->GetGameObject().GetComponentInChildren<Floor>();
    // The floor gets the level's horizontal centre and full width, which is why the bounds must be
    // ready by now.
    if (Floor* floor = m_Floor.Get())
        floor->Setup(m_Bounds.center.x, m_Bounds.Size().x);
}

void Level::SetRun(Run* p_run)
{
    for (RunPiece* piece : GetGameObject().GetComponentsInChildren<RunPiece>(true))
        piece->SetRun(p_run);
}

} // namespace game
