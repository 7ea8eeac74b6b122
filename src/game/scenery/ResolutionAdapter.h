#pragma once
// Fits a UI panel to the display's safe area (the part not covered by notches, rounded corners
// or system bars), per axis, and again whenever the safe area or the screen size changes.
// The panel should sit directly under a canvas that covers the screen; on a fitted axis its
// anchors become the safe area's and its offsets zero.
//
// The safe area comes from a query that the platform layer provides where the device has one.
// The desktop has none (SDL has no safe-area query there), so without a query, or while it
// answers nullopt, the whole screen is safe and the panel is left exactly as content made it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <optional>

namespace engine::ui
{
class RectTransform;
}

namespace game
{

class ResolutionAdapter : public engine::Component
{
  public:
    /// The safe area in screen pixels (origin bottom-left), or nullopt when the platform has none.
    using SafeAreaQuery = std::function<std::optional<engine::Rect>()>;

    /// Content: fit horizontally / vertically (both on by default).
    bool ApplyX() const { return m_ApplyX; }
    void SetApplyX(bool p_apply) { m_ApplyX = p_apply; }
    bool ApplyY() const { return m_ApplyY; }
    void SetApplyY(bool p_apply) { m_ApplyY = p_apply; }

    /// Where the safe area is read from; called once per frame on the main thread.
    void SetSafeAreaQuery(SafeAreaQuery p_query) { m_safeAreaQuery = std::move(p_query); }

    /// The component's own rect, taken on creation (null on an object without one).
    engine::ui::RectTransform* Panel() const { return m_panel; }
    /// The safe area last applied; (0, 0, 0, 0) until one is.
    engine::Rect LastSafeArea() const { return m_lastSafeArea; }

    void Awake() override;
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();
    void Apply(engine::Rect p_safeArea, engine::Vec2 p_screen);

    bool m_ApplyX = true;
    bool m_ApplyY = true;
    engine::ui::RectTransform* m_panel = nullptr; // on our own object: lives as long as we do
    engine::Rect m_lastSafeArea;
    engine::Vec2 m_lastScreen;
    SafeAreaQuery m_safeAreaQuery;
};

} // namespace game
