#pragma once
// Keeps a stretched rectangle between a screen's top and bottom margin bars, so that the
// screen's controls move with the bars' heights (which Margins sets from the tuning settings).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui
{
class RectTransform;
}

namespace content
{

class BetweenMargins : public engine::Component
{
  public:
    /// The bars (either may be null: no inset on that side). Not owned.
    void SetBars(engine::ui::RectTransform* p_top, engine::ui::RectTransform* p_bottom);
    /// The same bars as p_other: a second canvas lined up with a screen's frame.
    void SetBars(const BetweenMargins& p_other) { SetBars(p_other.m_top.Get(), p_other.m_bottom.Get()); }

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

  private:
    void Follow();

    engine::Ref<engine::ui::RectTransform> m_top;
    engine::Ref<engine::ui::RectTransform> m_bottom;
};

} // namespace content
