/*
 * Fits a UI tree to a pixel rectangle and converts points between world space and screen pixels.
 * UpdateLayout stores the rectangle and the scale factor, and the conversions read both, so their
 * results match the last layout and not a later change of settings. While enabled, the canvas is
 * registered with the UI system and as a render overlay; DrawOverlay then hands a root canvas back
 * to the UI system for drawing.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

void Canvas::Awake()
{
    if (GetComponent<RectTransform>() == nullptr)
        GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    GetEngine().GetSubsystem<UiSystem>().RegisterCanvas(*this);
    GetEngine().GetSubsystem<RenderSystem>().AddOverlay(*this);
    m_overlayAdded = true;
}

void Canvas::OnDisable()
{
    if (auto* system = GetEngine().FindSubsystem<UiSystem>())
        system->UnregisterCanvas(*this);
    if (m_overlayAdded)
        if (auto* render = GetEngine().FindSubsystem<RenderSystem>())
            render->RemoveOverlay(*this);
    m_overlayAdded = false;
}

void Canvas::DrawOverlay(Graphics& p_graphics)
{
    // Nested canvases are drawn as part of their root's tree.
    if (IsRootCanvas())
        GetEngine().GetSubsystem<UiSystem>().DrawCanvas(*this, p_graphics);
}

void Canvas::SetWorldCamera(Camera* p_camera)
{
    m_camera = p_camera;
}

Camera* Canvas::GetWorldCamera() const
{
    return m_camera.Get();
}

bool Canvas::IsRootCanvas() const
{
    Transform* parent = GetTransform().Parent();
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas& Canvas::RootCanvas()
{
    // The walk goes on to the top of the hierarchy, so with several canvases above this one the
    // outermost wins.
    Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (auto* canvas = t->GetGameObject().GetComponent<Canvas>())
            root = canvas;
    return *root;
}

Vec2 Canvas::Size() const
{
    if (auto* rect = GetComponent<RectTransform>())
        return rect->Size();
    return m_referenceResolution;
}

float Canvas::ComputeScaleFactor(Vec2 p_pixelSize) const
{
    // An empty area or reference would mean a zero scale, a division by zero or a logarithm of
    // zero; 1 keeps later divisions by the scale valid.
    if (p_pixelSize.x <= 0.0f || p_pixelSize.y <= 0.0f || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f)
        return 1.0f;
    // The smaller ratio wins: 2400x1080 on a 1920x1080 reference gives min(1.25, 1) = 1, so the
    // canvas becomes 2400x1080 units.
    if (m_screenMatch == CanvasScreenMatch::Expand)
        return std::min(p_pixelSize.x / m_referenceResolution.x, p_pixelSize.y / m_referenceResolution.y);
    // Blend in log space so that match 0.5 treats doubling and halving alike.
    float logWidth = std::log2(p_pixelSize.x / m_referenceResolution.x);
    float logHeight = std::log2(p_pixelSize.y / m_referenceResolution.y);
    // With match 0.5, twice the reference width and half its height give logs 1 and -1, which
    // blend to 0 and a scale of 1; averaging the plain ratios would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

void Canvas::UpdateLayout(Rect p_pixelRect)
{
    m_pixelRect = p_pixelRect;
    m_scaleFactor = ComputeScaleFactor({p_pixelRect.width, p_pixelRect.height});
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr)
        return;
    // Pixels divided by the scale give canvas units: 3840x2160 at scale 2 is a canvas of
    // 1920x1080.
    Vec2 size{p_pixelRect.width / m_scaleFactor, p_pixelRect.height / m_scaleFactor};
    if (!(rect->SizeDelta() == size) || !(rect->AnchorMin() == Vec2{}) || !(rect->AnchorMax() == Vec2{}))
    {
        // With both anchors at the same point the size delta is the full size, whatever the
        // parent's size.
        rect->SetAnchors({}, {});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
    }
    rect->ApplyLayout();
}

Vec2 Canvas::WorldToScreen(Vec3 p_world) const
{
    Vec3 local = GetTransform().InverseTransformPoint(p_world);
    // Local zero is the middle of the pixel rectangle. At scale 2 on 3840x2160 with its origin at
    // zero, local (100, 0) lands on pixel (2120, 1080).
    return {m_pixelRect.x + m_pixelRect.width * 0.5f + local.x * m_scaleFactor,
            m_pixelRect.y + m_pixelRect.height * 0.5f + local.y * m_scaleFactor};
}

Vec3 Canvas::ScreenToWorld(Vec2 p_screen) const
{
    // Undoes WorldToScreen step by step; a screen point has no depth, so the result is placed on
    // the canvas plane, local z 0.
    Vec3 local{(p_screen.x - m_pixelRect.x - m_pixelRect.width * 0.5f) / m_scaleFactor,
               (p_screen.y - m_pixelRect.y - m_pixelRect.height * 0.5f) / m_scaleFactor, 0.0f};
    return GetTransform().TransformPoint(local);
}

Vec2 Canvas::ScreenToLocalPoint(const RectTransform& p_rect, Vec2 p_screen)
{
    Canvas* canvas = p_rect.GetComponentInParent<Canvas>();
    if (canvas == nullptr)
        return p_screen;
    Canvas& root = canvas->RootCanvas();
    // The conversion goes through the root because the layout, with its scale and pixel rectangle,
    // is made for the root canvas.
    return p_rect.GetTransform().InverseTransformPoint(root.ScreenToWorld(p_screen)).XY();
}

bool Canvas::RectContainsScreenPoint(const RectTransform& p_rect, Vec2 p_screen)
{
    return p_rect.GetRect().Contains(ScreenToLocalPoint(p_rect, p_screen));
}

Rect Canvas::ScreenRectOf(const RectTransform& p_rect) const
{
    Vec3 corners[4];
    p_rect.GetWorldCorners(corners);
    // Starting from a real corner keeps the box tight; starting from zero would stretch it to the
    // screen origin.
    Vec2 lo = WorldToScreen(corners[0]), hi = lo;
    for (const Vec3& corner : corners)
    {
        Vec2 s = WorldToScreen(corner);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace engine::ui
