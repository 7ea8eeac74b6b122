#pragma once
// Keeps what a player must read whole from being cut by the edge of a scroll view: once the
// view is at rest (no finger on it, no glide), it eases its content by the least distance that
// leaves each such item (a name on a map) either wholly in view or wholly out of it, and each
// item that must show (a selection arrow) wholly in view. It never scrolls past the content.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine::ui
{
class RectTransform;
class ScrollRect;
} // namespace engine::ui

namespace game
{

class WholeInView : public engine::Component
{
  public:
    /// The scroll view (its viewport and content) to move. Not owned.
    void SetScrollRect(engine::ui::ScrollRect* p_scroll) { m_scroll = p_scroll; }
    /// An item to keep from being cut; with p_mustShow it is kept in view while it is active.
    /// p_reachUp: how far above its rect it may move (a bouncing arrow), in its own units.
    void AddItem(engine::ui::RectTransform* p_item, bool p_mustShow = false, float p_reachUp = 0.0f);

    void LateUpdate() override;

  private:
    struct Item
    {
        engine::Ref<engine::ui::RectTransform> rect;
        bool mustShow = false;
        float reachUp = 0.0f;
    };
    engine::Ref<engine::ui::ScrollRect> m_scroll;
    std::vector<Item> m_items;
};

} // namespace game
