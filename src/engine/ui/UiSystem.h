#pragma once
// The UI module of an engine: knows the enabled canvases, lays them out every frame, feeds
// the pointer to the current EventSystem, and draws the canvases over the world.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/PointerInput.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine
{
class GameObject;
class Graphics;
} // namespace engine

namespace engine::ui
{

class Canvas;
class EventSystem;
class Graphic;

class UiSystem final : public Subsystem
{
  public:
    explicit UiSystem(Engine& p_engine);
    ~UiSystem() override;

    /// Canvases add themselves when enabled; game code never calls these.
    void RegisterCanvas(Canvas& p_canvas);
    void UnregisterCanvas(Canvas& p_canvas);
    /// Enabled root canvases, lowest sorting order first (the order they are drawn in).
    std::vector<Canvas*> RootCanvases() const;

    /// The screen size canvases are laid out for: the one set here, else the render module's.
    Vec2 ScreenSize() const;
    void SetScreenSize(std::optional<Vec2> p_size) { m_screenSize = p_size; }
    /// The pointer as the input module reports it this frame: the first touch (the mouse
    /// stands in for it on desktop), else the mouse position with no button.
    PointerInput PointerFromInput() const;
    /// Where the pointer comes from each frame (default: PointerFromInput).
    void SetPointerSource(std::function<PointerInput()> p_source) { m_pointerSource = std::move(p_source); }

    /// The current dispatcher: of the live event systems, the one enabled most recently (it
    /// may be disabled now, as during a button's click animation). When it is destroyed, the
    /// one enabled before it takes over, so whatever the order of loads and unloads there is
    /// exactly one current dispatcher while any exists. nullptr only when none is alive.
    EventSystem* CurrentEventSystem() const;
    /// Called by EventSystem: Awake adds it (last in line), OnEnable moves it to the front,
    /// OnDestroy removes it. Game code never calls these.
    void AddEventSystem(EventSystem& p_system);
    void PromoteEventSystem(EventSystem& p_system);
    void RemoveEventSystem(EventSystem& p_system);
    /// Whether the current event system is enabled and has the pointer over a raycast target.
    bool IsPointerOverUi() const;

    /// Lays out every root canvas for the current screen.
    void UpdateLayout();
    /// The topmost raycast target under p_screen, or nullptr.
    GameObject* Raycast(Vec2 p_screen) const;
    /// Draws one root canvas (the canvas's overlay hook calls this after the cameras).
    void DrawCanvas(Canvas& p_canvas, Graphics& p_graphics);
    FontCache& Fonts() { return m_fonts; }

    void PollInput() override;

  private:
    struct Item
    {
        Graphic* graphic;
        bool clipped;
        Rect clip; // screen pixels
    };
    void Collect(GameObject& p_object, const Canvas& p_canvas, std::vector<Item>& p_items, bool p_clipped,
                 Rect p_clip) const;
    Rect PixelRectFor(const Canvas& p_canvas) const;

    std::vector<Ref<Canvas>> m_canvases;          // enable order
    std::vector<Ref<EventSystem>> m_eventSystems; // least recently enabled first
    Ref<EventSystem> m_lastProcessed;
    bool m_hasProcessed = false;
    bool m_lastPointerPressed = false; // as the last processed frame saw it
    std::optional<Vec2> m_screenSize;
    std::function<PointerInput()> m_pointerSource;
    FontCache m_fonts;
};

} // namespace engine::ui
