#pragma once
// Something drawn over every camera's picture, in target pixels: UI canvases.
namespace engine
{

class Graphics;

class ScreenOverlay
{
  public:
    virtual ~ScreenOverlay() = default;
    /// Overlays draw after all cameras, lowest sort order first (equal orders: registration order).
    virtual int OverlaySortOrder() const = 0;
    /// Draws into the target. Must not add or remove overlays, nor destroy objects immediately.
    virtual void DrawOverlay(Graphics& p_graphics) = 0;
};

} // namespace engine
