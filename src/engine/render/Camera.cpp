/*
 * Maps points between world, viewport and screen space for an orthographic camera, and keeps the
 * camera registered with the RenderSystem while it is enabled. Viewport space is the hub: the
 * direct world and screen conversions chain two steps through it. The scale comes from the screen
 * size, the viewport fractions and the orthographic size, computed afresh on each call, so a
 * resize needs no notification.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

// Covers a camera destroyed while still enabled, which would otherwise leave the RenderSystem with
// a dangling pointer.
Camera::~Camera()
{
    if (m_registered && m_system != nullptr)
        m_system->UnregisterCamera(*this);
}

// Looked up on first use and then cached, hence the mutable member.
RenderSystem& Camera::System() const
{
    if (m_system == nullptr)
        m_system = &GetEngine().GetSubsystem<RenderSystem>();
    return *m_system;
}

void Camera::OnEnable()
{
    System().RegisterCamera(*this);
    m_registered = true;
}

void Camera::OnDisable()
{
    if (m_registered)
        System().UnregisterCamera(*this);
    m_registered = false;
}

Rect Camera::PixelRect() const
{
    Vec2 screen = System().ScreenSize();
    return {m_viewport.x * screen.x, m_viewport.y * screen.y, m_viewport.width * screen.x,
            m_viewport.height * screen.y};
}

// An explicit aspect wins. Otherwise a viewport of half the width on an 800 by 600 screen gives
// 400 / 600, about 0.67; a rect without height gives 1.
float Camera::Aspect() const
{
    if (m_aspect)
        return *m_aspect;
    Rect pixels = PixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Depends on height alone: 600 pixels at size 5 show 10 units, so 60 pixels per unit.
float Camera::PixelsPerUnit() const
{
    return PixelRect().height / (2.0f * m_orthographicSize);
}

// Size 5 and aspect 1.6 give a rect 16 wide and 10 high, centred on the camera.
Rect Camera::WorldViewRect() const
{
    Vec3 position = GetTransform().Position();
    float halfHeight = m_orthographicSize;
    float halfWidth = m_orthographicSize * Aspect();
    return {position.x - halfWidth, position.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

Vec3 Camera::WorldToViewportPoint(Vec3 p_world) const
{
    Rect view = WorldViewRect();
    float z = p_world.z - GetTransform().Position().z;
    return {(p_world.x - view.x) / view.width, (p_world.y - view.y) / view.height, z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 p_viewport) const
{
    Rect view = WorldViewRect();
    return {view.x + p_viewport.x * view.width, view.y + p_viewport.y * view.height,
            GetTransform().Position().z + p_viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 p_screen) const
{
    // An empty pixel rect divides by 1 instead of 0.
    Rect pixels = PixelRect();
    float w = pixels.width > 0.0f ? pixels.width : 1.0f;
    float h = pixels.height > 0.0f ? pixels.height : 1.0f;
    return {(p_screen.x - pixels.x) / w, (p_screen.y - pixels.y) / h, p_screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 p_viewport) const
{
    Rect pixels = PixelRect();
    return {pixels.x + p_viewport.x * pixels.width, pixels.y + p_viewport.y * pixels.height, p_viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p_screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(p_screen));
}

Vec3 Camera::WorldToScreenPoint(Vec3 p_world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(p_world));
}

Camera* Camera::Main(Engine& p_engine)
{
    RenderSystem* system = p_engine.FindSubsystem<RenderSystem>();
    return system != nullptr ? system->MainCamera() : nullptr;
}

} // namespace engine
