#pragma once
// Base of the components that draw into the world: sprite, line and particle renderers.
// A renderer is registered with the RenderSystem while it is enabled and its object active.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine
{

class Camera;
class Graphics;
class RenderSystem;

/// What a renderer needs to draw itself for one camera.
struct RenderContext
{
    Graphics& graphics;
    const Camera& camera;
    /// The world rectangle the camera sees.
    Rect view;
    /// The camera's part of the target, in target pixels (origin bottom-left).
    Rect pixelRect;
    /// Target pixels per world unit (vertically; horizontally too unless the aspect is forced).
    float pixelsPerUnit = 1.0f;

    Vec2 WorldToTarget(Vec2 p_world) const
    {
        return {pixelRect.x + (p_world.x - view.x) / view.width * pixelRect.width,
                pixelRect.y + (p_world.y - view.y) / view.height * pixelRect.height};
    }
};

class Renderer : public Component
{
  public:
    ~Renderer() override;

    /// Name of the sorting layer (the RenderSystem's list orders the layers; unknown names sort
    /// as "Default").
    const std::string& SortingLayerName() const { return m_sortingLayer; }
    void SetSortingLayerName(std::string p_name) { m_sortingLayer = std::move(p_name); }
    /// Order within the sorting layer; higher draws later (on top).
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int p_order) { m_sortingOrder = p_order; }

    /// World-space axis-aligned box around what this renderer draws.
    virtual Bounds GetBounds() const = 0;
    /// Draws for one camera. Called by the RenderSystem only; must not create or destroy objects.
    virtual void Draw(const RenderContext& p_context) = 0;
    /// Advances time-driven state (particles) by the frame's scaled time. RenderSystem only.
    virtual void Advance(float /*p_deltaTime*/) {}

    /// Subclasses overriding these must call them.
    void OnEnable() override;
    void OnDisable() override;

  protected:
    RenderSystem& System() const;

  private:
    friend class RenderSystem;
    RenderSystem* m_registeredWith = nullptr;
    std::string m_sortingLayer = "Default";
    int m_sortingOrder = 0;
};

} // namespace engine
