#pragma once
// An orthographic 2D camera: it looks at the world around its object's x and y, shows
// orthographicSize world units above and below its centre, and takes its aspect from its part
// of the render target. Cameras draw in depth order; the culling mask picks the layers a
// camera draws (a UI camera draws only "UI").
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>

namespace engine
{

class Engine;
class RenderSystem;

enum class CameraClearFlags
{
    SolidColor, // fill the camera's viewport with its background colour first
    Nothing     // draw over what earlier cameras drew
};

class Camera final : public Component
{
  public:
    ~Camera() override;

    /// Half the visible height in world units.
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float p_size) { m_orthographicSize = p_size > 1e-4f ? p_size : 1e-4f; }
    /// Width over height of the camera's pixel rect, unless set explicitly.
    float Aspect() const;
    void SetAspect(float p_aspect)
    {
        m_aspect = p_aspect > 0.0f ? std::optional<float>(p_aspect) : std::nullopt;
    }
    void ResetAspect() { m_aspect.reset(); }

    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(Color p_color) { m_background = p_color; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags p_flags) { m_clearFlags = p_flags; }
    /// Bit i set: objects on layer i are drawn.
    std::uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(std::uint32_t p_mask) { m_cullingMask = p_mask; }
    /// Cameras draw from the lowest depth up.
    float Depth() const { return m_depth; }
    void SetDepth(float p_depth) { m_depth = p_depth; }
    /// The part of the target the camera draws into, as fractions (0, 0, 1, 1 is all of it).
    Rect ViewportRect() const { return m_viewport; }
    void SetViewportRect(Rect p_rect) { m_viewport = p_rect; }

    /// The camera's part of the target in pixels (origin bottom-left).
    Rect PixelRect() const;
    /// Target pixels per world unit.
    float PixelsPerUnit() const;
    /// The world rectangle the camera sees.
    Rect WorldViewRect() const;

    /// Screen pixels (origin bottom-left) to world; the result's z is the camera's z + p_screen.z.
    Vec3 ScreenToWorldPoint(Vec3 p_screen) const;
    /// World to screen pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 p_world) const;
    /// World to viewport: (0, 0) at the view's lower-left, (1, 1) at its upper-right.
    Vec3 WorldToViewportPoint(Vec3 p_world) const;
    Vec3 ViewportToWorldPoint(Vec3 p_viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 p_screen) const;
    Vec3 ViewportToScreenPoint(Vec3 p_viewport) const;

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* Main(Engine& p_engine);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    RenderSystem& System() const;

    float m_orthographicSize = 5.0f;
    std::optional<float> m_aspect;
    Color m_background = Color::Hex(0x30475E);
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
    float m_depth = 0.0f;
    Rect m_viewport{0.0f, 0.0f, 1.0f, 1.0f};
    mutable RenderSystem* m_system = nullptr;
    bool m_registered = false;
};

} // namespace engine
