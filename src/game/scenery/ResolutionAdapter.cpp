/*
 * Turns a safe area in pixels into panel anchors given as fractions of the screen. Start and every
 * Update run Refresh, which drops unusable readings and calls Apply only when the area or the
 * screen size differs from the last one applied.
 */
#include "game/scenery/ResolutionAdapter.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game
{

void ResolutionAdapter::Awake()
{
    m_panel = GetComponent<engine::ui::RectTransform>();
}

void ResolutionAdapter::Refresh()
{
    if (m_panel == nullptr || !m_safeAreaQuery)
        return;
    std::optional<engine::Rect> safeArea = m_safeAreaQuery();
    const engine::RenderSystem* render = GetEngine().FindSubsystem<engine::RenderSystem>();
    if (!safeArea || render == nullptr)
        return;
    // A NaN never equals itself, so it would defeat the comparison below and reach the anchors.
    if (!std::isfinite(safeArea->x) || !std::isfinite(safeArea->y) || !std::isfinite(safeArea->width) ||
        !std::isfinite(safeArea->height))
        return;
    engine::Vec2 screen = render->ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return;
    if (*safeArea == m_lastSafeArea && screen == m_lastScreen)
        return;
    Apply(*safeArea, screen);
}

void ResolutionAdapter::Apply(engine::Rect p_safeArea, engine::Vec2 p_screen)
{
    // A report reaching past the screen (or of negative size) is clipped to the screen.
    float left = std::clamp(p_safeArea.x, 0.0f, p_screen.x);
    // Using left as the lower bound keeps right from falling below it; a negative width collapses
    // to zero width.
    float right = std::clamp(p_safeArea.XMax(), left, p_screen.x);
    float bottom = std::clamp(p_safeArea.y, 0.0f, p_screen.y);
    float top = std::clamp(p_safeArea.YMax(), bottom, p_screen.y);

    // Start from the current values so that an axis that is not fitted is written back unchanged.
    engine::Vec2 anchorMin = m_panel->AnchorMin();
    engine::Vec2 anchorMax = m_panel->AnchorMax();
    engine::Vec2 position = m_panel->AnchoredPosition();
    engine::Vec2 size = m_panel->SizeDelta();
    if (m_ApplyX)
    {
        // On a 2000 wide screen, an area from 100 to 1900 gives anchors 0.05 and 0.95.
        anchorMin.x = left / p_screen.x;
        anchorMax.x = right / p_screen.x;
        position.x = 0.0f;
        size.x = 0.0f;
    }
    if (m_ApplyY)
    {
        anchorMin.y = bottom / p_screen.y;
        anchorMax.y = top / p_screen.y;
        position.y = 0.0f;
        size.y = 0.0f;
    }
    m_panel->SetAnchors(anchorMin, anchorMax);
    m_panel->SetAnchoredPosition(position);
    m_panel->SetSizeDelta(size);

    // Keeps the report as received, not clipped, because Refresh compares raw reports; a clipped
    // copy would make an overreaching one apply again every frame.
    m_lastSafeArea = p_safeArea;
    m_lastScreen = p_screen;
}

} // namespace game
