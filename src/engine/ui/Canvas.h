#pragma once
// Root of a UI tree drawn over the world: in screen space, or into the viewport of a given
// camera. The canvas is scaled from a reference resolution (landscape 1920x1080 by default):
// with match 0 the canvas is as wide as the reference, with 1 as high, in between a blend.
// A canvas below another canvas is only a grouping node of its parent's tree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ScreenOverlay.h"

namespace engine
{
class Camera;
} // namespace engine

namespace engine::ui
{

class RectTransform;

/// How the reference resolution maps onto the screen.
enum class CanvasScreenMatch
{
    /// Blend between matching the width (0) and the height (1), see SetMatchWidthOrHeight.
    MatchWidthOrHeight,
    /// Scale so that the whole reference area fits: the canvas is at least as wide and as high
    /// as the reference, and grows along the screen's longer axis. Layouts made for the
    /// reference then fit any shape, with edge-anchored objects moving out to the edges.
    Expand
};

enum class CanvasRenderMode
{
    ScreenSpaceOverlay,
    /// Laid out in the camera's viewport and drawn when the world has been drawn; without a
    /// camera it behaves like the overlay.
    ScreenSpaceCamera
};

class Canvas final : public Component, public ScreenOverlay
{
  public:
    static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{1920.0f, 1080.0f};

    CanvasRenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(CanvasRenderMode p_mode) { m_renderMode = p_mode; }
    /// The camera of ScreenSpaceCamera mode; not owned.
    void SetWorldCamera(Camera* p_camera);
    Camera* GetWorldCamera() const;
    /// Higher orders are drawn later (on top) and hit first.
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int p_order) { m_sortingOrder = p_order; }
    Vec2 GetReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vec2 p_resolution) { m_referenceResolution = p_resolution; }
    /// 0: match the width, 1: match the height (MatchWidthOrHeight mode).
    float GetMatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float p_match) { m_match = math::Clamp01(p_match); }
    CanvasScreenMatch GetScreenMatch() const { return m_screenMatch; }
    void SetScreenMatch(CanvasScreenMatch p_mode) { m_screenMatch = p_mode; }

    bool IsRootCanvas() const;
    /// The root canvas of this canvas's tree (itself for a root).
    Canvas& RootCanvas();
    /// Screen pixels per canvas unit, from the last layout.
    float ScaleFactor() const { return m_scaleFactor; }
    /// The canvas area in screen pixels (origin bottom-left), from the last layout.
    Rect PixelRect() const { return m_pixelRect; }
    /// The canvas size in canvas units.
    Vec2 Size() const;

    /// The scale factor for a screen area of p_pixelSize under this canvas's settings.
    float ComputeScaleFactor(Vec2 p_pixelSize) const;
    /// Lays out this root canvas over p_pixelRect: scale, own size, every rect below.
    void UpdateLayout(Rect p_pixelRect);

    /// A point in world space (of this canvas's UI objects) to screen pixels, and back.
    Vec2 WorldToScreen(Vec3 p_world) const;
    Vec3 ScreenToWorld(Vec2 p_screen) const;
    /// p_screen in p_rect's local space (where its GetRect() lives).
    static Vec2 ScreenToLocalPoint(const RectTransform& p_rect, Vec2 p_screen);
    /// Whether p_screen lies inside p_rect (rotation and scale included).
    static bool RectContainsScreenPoint(const RectTransform& p_rect, Vec2 p_screen);
    /// The screen pixels (origin bottom-left) p_rect covers on this canvas at the last layout:
    /// the box around its four corners.
    Rect ScreenRectOf(const RectTransform& p_rect) const;

    /// Root canvases draw as overlays, after every camera, by sorting order.
    int OverlaySortOrder() const override { return m_sortingOrder; }
    void DrawOverlay(Graphics& p_graphics) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_camera;
    int m_sortingOrder = 0;
    Vec2 m_referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float m_match = 0.0f;
    CanvasScreenMatch m_screenMatch = CanvasScreenMatch::MatchWidthOrHeight;
    float m_scaleFactor = 1.0f;
    Rect m_pixelRect{0.0f, 0.0f, DEFAULT_REFERENCE_RESOLUTION.x, DEFAULT_REFERENCE_RESOLUTION.y};
    bool m_overlayAdded = false;
};

} // namespace engine::ui
