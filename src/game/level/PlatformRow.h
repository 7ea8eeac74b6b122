#pragma once
// One platform cell of a level. Cells placed side by side at the same height join into one row:
// the leftmost cell takes one solid box and one running surface spanning the whole row, and the
// others give up their own, so a runner never meets a seam between two cells.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class BoxCollider2D;
class EdgeCollider2D;
} // namespace engine

namespace game
{

class PlatformRow : public engine::Component
{
  public:
    /// Edge length of one cell (the level grid's).
    float m_CellSize = 1.5f;
    /// The solid block of the cell (its sides and bottom; not ground to a runner).
    engine::Ref<engine::BoxCollider2D> m_Body;
    /// The running surface along the cell's top (tagged as ground, on a child), from its first
    /// point (the front, which may start with a lip) to its last; the row keeps the front and
    /// moves the last point to the row's end.
    engine::Ref<engine::EdgeCollider2D> m_Surface;

    /// Cells in the row this cell heads; 0 once another cell has taken it into its row.
    int CellCount() const { return m_cellCount; }

    void Start() override;

  private:
    /// Gives this cell's body and surface to the row's head.
    void JoinRow();
    /// Spans body and surface over p_cells cells from this one to the right.
    void SpanCells(int p_cells);

    int m_cellCount = 1;
};

} // namespace game
