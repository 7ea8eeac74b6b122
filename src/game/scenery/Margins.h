#pragma once
// Gives a screen's top and bottom margin bars the heights of the tuning settings, once, at start.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui
{
class Image;
}

namespace game
{

class Margins : public engine::Component
{
  public:
    /// Content: the two bars (either may be null). Not owned.
    void SetMarginTop(engine::ui::Image* p_bar) { m_marginTop = p_bar; }
    void SetMarginBottom(engine::ui::Image* p_bar) { m_marginBottom = p_bar; }
    engine::ui::Image* MarginTop() const { return m_marginTop.Get(); }
    engine::ui::Image* MarginBottom() const { return m_marginBottom.Get(); }

    /// Sets the bars' heights from the tuning settings now (the debug panel's sliders call it
    /// after a change, so the bars of the screen underneath follow at once).
    void Apply();
    void Start() override { Apply(); }

  private:
    engine::Ref<engine::ui::Image> m_marginTop;
    engine::Ref<engine::ui::Image> m_marginBottom;
};

} // namespace game
